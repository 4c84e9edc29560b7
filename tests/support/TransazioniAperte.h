#pragma once
// A transaction left open by a test would be joined by the next writes: the shared test main
// checks after every test, the test folder before it closes the databases.

// Fails the running test, naming it, when the workspace still has a transaction open, and
// rolls it back so that the next test starts clean. quando says at which point it was found.
void ControllaTransazioniChiuse(const char* quando);
