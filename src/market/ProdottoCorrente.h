#pragma once
// The product handed to a product screen by its opener (blank: the user chooses it there).

#include <QString>

inline QString gCodProdotto;
