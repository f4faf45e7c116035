#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace db { class StoredProc; class Query; }

// What the natural-person window holds in its data tab (texts as typed; CPF and mobile as bare digits).
struct TDadosPessoaFisica {
    QString nmPessoa;
    int idGenero = -1;            // -1: nothing selected
    QString dsApelido;
    QString dsNomeSocial;
    QString cdRG;
    QString cdCPF;
    QString dtNascimento;         // "dd/mm/yyyy" or the blank mask
    QString dtFalecimento;
    QString cdFoneSMS;
    QString cdTelefones;
    QString dsEmail;
    int idEstadoCivil = 0;        // 0: none
    int idProfissao = 0;
    int idReligiao = 0;
    int idCidadeNascimento = 0;
    int idTipoAposentadoria = 0;
    QStringList DesejosPendentes; // last wishes typed while including: written with the new person
};

// Control a failed check sends the focus to.
enum class TCampoPessoaFisica { Nenhum, Nome, Genero, CPF, RG, FoneSMS, Nascimento, Falecimento, Email };

struct TFalhaPessoaFisica {
    QString Mensagem;
    TCampoPessoaFisica Campo = TCampoPessoaFisica::Nenhum;
    bool ok() const { return Campo == TCampoPessoaFisica::Nenhum; }
};

// Rules and stored procedures of natural persons.
class TPessoaFisica {
public:
    static constexpr int kMaxNome = 60;   // what the registry's procedures accept
    static constexpr int kMaxRG = 50;     // as wide as a sale's beneficiary brings it
    static const QString MsgCPFInvalido;
    static const QString MsgCPFObrigatorio;

    // The save checks, in order; the first that fails is returned.
    static TFalhaPessoaFisica ValidaGravacao(const TDadosPessoaFisica &d, bool IncluiTitular, bool flCPFObrigatorio,
                                             const QDateTime &dtServidor);

    // The warning shown when a valid CPF already exists (empty when none).
    static QString AvisoCPFDuplicado(const QString &cdCPF);

    // The retirement type is offered only for professions whose name says "aposent".
    static bool AposentadoriaHabilitada(const QString &nmProfissao);

    // Parameters of SPNItbgPessoaFisica4 / SPNUtbgPessoaFisica4 / SPNDtbgPessoaFisica.
    static void DeclaraInsert(db::StoredProc &sp);
    static void DeclaraUpdate(db::StoredProc &sp);
    static void DeclaraDelete(db::StoredProc &sp);
    static void PreencheParametros(db::StoredProc &sp, const TDadosPessoaFisica &d);

    // The list query of the window: by key (":idPessoa"), by the search item (":texto"; 1 social name,
    // 2 telephone, 3 RG, 4 CPF digits; 0, the name, reads the keys found beforehand, ":chaves"), or the
    // first 20 by name. The name search shows at most db::busca::LimiteGrade persons.
    enum class Filtro { Nenhum, Chave, Busca };
    static QString SQLLista(Filtro filtro, int itemBusca);
    // Binds the search parameters of SQLLista for the text as typed; for the name, it searches the keys.
    static void BindBusca(db::Query &q, int itemBusca, const QString &texto);
    // Display columns computed for the rows read (the formatted CPF).
    static void FormataLista(db::Query &q);

    // Insert (idPessoa 0, with the pending last wishes) or update, as the natural-person screen saves;
    // returns the person's key. All or nothing: a refusal throws db::ProcedimentoRecusado and leaves
    // neither the person nor the wishes written.
    static int Grava(const TDadosPessoaFisica &d, int idPessoa, const QString &nmLogin);
};
