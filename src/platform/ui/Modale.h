#pragma once
// The one modal-show routine. Tests install an interceptor that drives the screen and closes it.

#include <functional>

class QDialog;

using InterceptoreModale = std::function<int(QDialog*)>;

// Shows the screen modally and returns its result (exec()). With an interceptor installed the
// screen is shown without a local event loop and handed to the interceptor, whose return value
// is the result; the screen is closed afterwards when the interceptor left it open.
int MostraModale(QDialog* schermata);

// Installs the interceptor; returns the previous one. An empty function restores exec().
InterceptoreModale ImpostaInterceptoreModale(InterceptoreModale f);
