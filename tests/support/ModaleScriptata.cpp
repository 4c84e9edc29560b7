/*
 * Takes over the modal interceptor for the object's lifetime and answers each dialog with the
 * oldest queued step.
 */
#include "support/ModaleScriptata.h"

#include <gtest/gtest.h>

ModaleScriptata::ModaleScriptata()
{
    m_prima = ImpostaInterceptoreModale([this](QDialog* d) {
        m_mostrate << (d->objectName().isEmpty() ? QString::fromLatin1(d->metaObject()->className())
                                                 : d->objectName());
        // An unexpected dialog is rejected at once, so the test fails instead of waiting for a
        // user.
        if (m_passi.isEmpty()) {
            ADD_FAILURE() << "modal screen without a scripted step: " << m_mostrate.last().toStdString();
            return int(QDialog::Rejected);
        }
        // The step leaves the queue before it runs, so a step that opens another modal screen
        // hands that one to the following step.
        return m_passi.takeFirst()(d);
    });
}

ModaleScriptata::~ModaleScriptata()
{
    ImpostaInterceptoreModale(m_prima);
    EXPECT_TRUE(m_passi.isEmpty()) << m_passi.size() << " scripted screens were not shown";
}

ModaleScriptata& ModaleScriptata::poi(Passo passo)
{
    m_passi.append(std::move(passo));
    return *this;
}
