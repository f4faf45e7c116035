#pragma once
// The outside parties' secrets read from the server, and the move of a workstation's old settings there.
class TIniFile;
class TSessaoUsuario;

// From now on the program reads the outside parties' secrets from the server (fnSegredoExterno, which
// gives one only to a user who may run an action that needs it; a refusal throws its message).
void InstalaSegredosDoServidor();

// A workstation whose "Config.ini" still holds a secret moves it to the server at the login of a user who
// may change parameters (the parameter registry's "Alterar"), and its line is cleared: written when the
// server has none, dropped when the server already holds one (the stored secret stays). For any other
// user nothing is read or changed. Returns how many lines were cleared.
int MoveSegredosDoConfig(TIniFile &ini, const TSessaoUsuario &sessao);
