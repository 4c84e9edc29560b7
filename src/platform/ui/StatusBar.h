#pragma once
// The status bar of the old screens: a row of panels at the foot of a screen, each a text the
// screen writes (totals, counts). Panels are numbered from 1, as the screens name them; each
// label is named "Panels(n)".

#include <QStatusBar>
#include <QString>
#include <QVector>

class QLabel;

class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar(int pannelli = 1, QWidget* parent = nullptr);

    int Panels() const { return int(m_pannelli.size()); }
    // Panels added are empty; panels cut lose their texts.
    void setPanels(int pannelli);
    // "" for a panel that does not exist.
    QString PanelText(int pannello) const;
    // Ignored for a panel that does not exist.
    void setPanelText(int pannello, const QString& testo);
    // A panel with a width (twips) keeps it; the others share the rest of the bar.
    void setPanelWidth(int pannello, int twips);

private:
    QVector<QLabel*> m_pannelli;
};
