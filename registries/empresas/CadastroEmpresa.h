#pragma once
#include <QString>

// Values of one company row as the company registry saves them. A password left empty keeps the
// stored one; passwords are encrypted by the database with the key of the settings.
struct TEmpresaDados {
    int idEmpresa = 0;
    QString nmRazaoSocial, nmFantasia, nmPlano, cdCNPJBasico;
    int idLogomarca = 0;          // carried through untouched (0 = none)
    int idImagemLogomarca = 0;    // 0 = "Sem Logomarca definida"
    bool flDesativado = false, flTrevalto = false;
    QString dsPorta, dsHost, dsEmail, dsEmailPosVenda, dsEmailAssinatura;
    QString dsSenha, dsSenhaPosVenda, dsSenhaAssinatura;   // empty: keep the stored password
    bool limpaSenha = false, limpaSenhaPosVenda = false, limpaSenhaAssinatura = false;
    int idEmpresaTrevalto = 0;
    int idEnderecoMatriz = 0;
    QString cdCNPJMatriz;         // as typed; only its digits are kept
    QString nnEnderecoMatriz;
};

namespace db { class StoredProc; }
class TIniFile;

class CadastroEmpresa {
public:
    // Names the insert (key 0) or update procedure on `sp` and fills every parameter from `d`, the
    // passwords to be encrypted with chaveSegredos.
    static void Parametros(db::StoredProc &sp, const TEmpresaDados &d, const QString &chaveSegredos);
    // Key that encrypts the mailbox passwords: the environment variable QUORVANE_CHAVE_SEGREDOS, else
    // the server's secret "[Segredos] Chave" (given only to a user who may use it); empty when neither is
    // there. `config` is no longer read.
    static QString ChaveSegredos(const TIniFile *config);
    // Inserts (idEmpresa 0) or updates through SPItbgEmpresa2 / SPUtbgEmpresa2; returns the key.
    // An insert never writes a logo number. The company screen saves through it; a refusal throws
    // db::ProcedimentoRecusado.
    static int Grava(const TIniFile *config, TEmpresaDados &d);
    // Text shown in a password field of a company that has one stored (never the password itself).
    static const QString TextoSenhaGravada;
};
