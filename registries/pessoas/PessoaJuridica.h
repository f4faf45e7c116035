#pragma once
#include <QString>

namespace db { class StoredProc; class Query; }

// What the legal-person window holds in its data tab.
struct TDadosPessoaJuridica {
    QString nmPessoa;             // trade name
    QString cdCNPJ;               // bare digits, empty when none
    QString nmRazaoSocial;
    QString cdTelefones;
    QString dsEmail;
    QString dsEmailResponsavel;
    QString SenhaDigitada;        // the password box as it stands
    bool flSenhaGravada = false;  // the loaded row has a stored password (false for a new company)
};

// Rules and stored procedures of legal persons.
class TPessoaJuridica {
public:
    static const QString MsgCNPJInvalido;

    // Save checks in order: empty message when the save may go on.
    static QString ValidaGravacao(const TDadosPessoaJuridica &d);
    // Text the password box shows for a loaded row: a stand-in while a password is stored.
    static QString TextoSenhaCarregada(bool flSenhaGravada);
    // Digest to send: Null (what is stored stays) when untouched or when the box is empty and nothing is
    // stored, '' (removes it) when a stored one was erased, a new digest otherwise.
    static QVariant SenhaParaGravar(const QString &SenhaDigitada, bool flSenhaGravada);
    // Warning for a CNPJ on leaving its field: invalid or already registered (empty when none).
    static QString AvisoCNPJ(const QString &cdCNPJ);

    static void DeclaraInsert(db::StoredProc &sp);
    static void DeclaraUpdate(db::StoredProc &sp);
    static void DeclaraDelete(db::StoredProc &sp);
    static void PreencheParametros(db::StoredProc &sp, const TDadosPessoaJuridica &d);
    // The list query of the window: by key (":id"), by the search item (":texto"; 1 legal name, 2 CNPJ
    // digits; 0, the trade name, reads the keys found beforehand, ":chaves"), or the first 25. The
    // trade-name search shows at most db::busca::LimiteGrade companies.
    static QString SQLLista(bool porChave, bool buscando, int itemBusca);
    // Binds the search parameters of SQLLista for the text as typed; for the name, it searches the keys.
    static void BindBusca(db::Query &q, int itemBusca, const QString &texto);
    // Display columns computed for the rows read (the formatted CNPJ).
    static void FormataLista(db::Query &q);

    // Insert (idPessoa 0) or update, as the legal-person screen saves; returns the key. A refusal
    // throws db::ProcedimentoRecusado.
    static int Grava(const TDadosPessoaJuridica &d, int idPessoa, const QString &nmUsuario);
};
