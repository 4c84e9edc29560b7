#pragma once
// The client boxes' two failures of the situation screens: error 1 "CODICE CLIENTE INESISTENTE"
// and error 2 "CLIENTE NON CODIFICATO", critical, titled with the error's number; the answer
// goes to gRisposta.
void MostraErroreClienteSituazione(int numero);
