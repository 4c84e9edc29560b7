#pragma once
// A fresh random key for SecretBox: the test runner installs one at start, and tests that
// change keys make their own, so no test reaches the user's keyring or key file.

#include <QByteArray>

QByteArray ChiaveDiProva();
