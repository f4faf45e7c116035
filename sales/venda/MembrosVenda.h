#pragma once
// The members of a sale: waiting periods, the services sold (with the holder's individual membership,
// adhesion and insured mark), the dependants with their plans and adhesions, the coverage beneficiaries
// and the insured persons. Every write runs in one transaction (a savepoint inside the caller's); a
// refusal of the server throws db::ProcedimentoRecusado with its reason and leaves nothing written.
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "core/SessaoUsuario.h"
#include "core/util/Dinheiro.h"
#include "sales/venda/Promocoes.h"
#include "sales/venda/ValidacaoVenda.h"

namespace db { class Connection; }

namespace venda {

// ---------------------------------------------------------------- waiting periods
struct FlagsCarencia {
    bool flZeraCarencia = false;
    bool flCarenciaReduzida = false;
    int nnQtdDias = 0;
};
// The agreement's zero flag, replaced (also by false) by a chosen promotion, which brings the reduced flag.
FlagsCarencia FlagsCarenciaDe(bool convenioZera, const TcomPromocaoVendaCarenciaValorAdesao *promocao);
// The same from the stored sale's agreement and promotion.
FlagsCarencia FlagsCarenciaDaVenda(int idVenda, db::Connection *c = nullptr);

// Whole calendar years from the birth date to `hoje` (-1 without a birth date).
int IdadeEm(const QDate &dtNascimento, const QDate &hoje);

struct AdesaoPadrao {
    int idServicoVenda = 0;
    int idServico = 0;
    QString dsServico;
    QDate dtAdesao;
    QDate dtCarencia;
};

// One rule for every waiting period: zero gives the sale date, else reduced the sale date plus the
// promotion's days, else the period (90 days for a service, the age band's for a member).
class TCarencia {
public:
    explicit TCarencia(db::Connection *c = nullptr) : m_conn(c) {}
    static QDate Servico(const QDate &dtVenda, const FlagsCarencia &f);
    // Days of the band of the member's age today for the contract type and service; 90 without one.
    int DiasMembro(int idTipoContrato, int idServico, const QDate &dtNascimento) const;
    QDate Membro(int idTipoContrato, int idServico, const QDate &dtNascimento, const QDate &dtVenda,
                 const FlagsCarencia &f) const;
    // A new dependant's adhesions: each service of the sale not billed individually, single plan last; the
    // band's period counts from the service's adhesion date.
    QList<AdesaoPadrao> ListaPadrao(int idVenda, int idTipoContrato, const QDate &dtNascimento, const QDate &dtVenda,
                                    const FlagsCarencia &f) const;
private:
    db::Connection *m_conn;
};

// ---------------------------------------------------------------- the sale as the members' rules read it
struct VendaMembros {
    int idVenda = 0;
    int cdContrato = 0;
    QDate dtVenda;
    int idTipoVenda = 0;
    int idTipoContrato = 0;
    int idFuncionario = 0;
    bool flPessoaFisica = true;
    QDate dtNascimento;
    QString cdCPF, cdRG, dsEmail, dsFoneSMS;
    bool atendida = false;
    bool temFatura = false;
    int idServicoUnico = 0;          // the sale's active administrative single plan, 0 when none
    int qtDependentes = 0;           // its base and additional quantities
    int qtDependentesAdicionais = 0;
    int qtDependentesListados = 0;   // not removed
    int qtDependentesAcima75 = 0;
    bool existe() const { return idVenda > 0; }
};
VendaMembros LeVendaMembros(int idVenda, db::Connection *c = nullptr);

// ---------------------------------------------------------------- services sold
struct ServicoCatalogo {
    int idServico = 0;
    QString dsServico;
    util::Dinheiro vlServico, vlAdesao, vlServicoAntigo, vlAdesaoAntigo;
    bool flUnico = false, flCobrancaIndividual = false, flSeguro = false, flAcessoTeleMedicina = false;
    int qtIdadeLimite = 0;
    bool existe() const { return idServico > 0; }
};
ServicoCatalogo LeServicoCatalogo(int idServico, db::Connection *c = nullptr);

// The values stored: the catalogue's current ones in the year of the context's date, the old ones otherwise.
struct ValoresServico { util::Dinheiro vlServico; util::Dinheiro vlAdesao; };
ValoresServico ValoresDoServico(const ServicoCatalogo &s, const QDate &dtVenda, const QDate &dataContexto);

// The insurance of a single plan by the holder's age: above the limit no waiver and not insured.
struct SeguroTitular {
    bool acimaDoLimite = false;      // the label "Serviço com Seguro e Titular com Idade acima da Permitida"
    bool podeAbrirMao = false;       // the waiver box is enabled
    bool assegurado(bool abriuMao) const { return podeAbrirMao && !abriuMao; }
};
SeguroTitular SeguroDoTitular(const ServicoCatalogo &s, bool flPessoaFisica, const QDate &dtNascimento, const QDate &hoje);

struct ServicoEscolhido {
    int idServico = 0;
    QDate dtCarencia;
    bool titularIndividual = false;  // "Titular  irá Aderir ao Plano de cobrança Individual"
    bool abreMaoSeguro = false;      // "Cliente abre mão do seguro"
};

class TServicosVenda {
public:
    explicit TServicosVenda(const TSessaoUsuario &sessao, db::Connection *c = nullptr);
    // The checks of the service entry in order (inclusion or change); none when it may be saved.
    std::optional<FalhaValidacao> Valida(const VendaMembros &v, const ServicoEscolhido &s, bool inclusao,
                                         int idServicoVendaAlterado = 0) const;
    // Adds the service with the holder's membership, adhesion and insured mark; the new key.
    int Adiciona(int idVenda, const ServicoEscolhido &s);
    // Changes a service of the sale, rewriting the holder's membership and adhesion, with its history line.
    void Altera(int idServicoVenda, const ServicoEscolhido &s);
    // Removes a service (beneficiaries and insured marks of an insurance service, memberships) with history.
    void Remove(int idServicoVenda);
    // Takes the holder out of an individually billed service.
    void RemoveTitularIndividual(int idServicoVenda);
private:
    void AdesaoTitular(const VendaMembros &v, int idServicoVenda, int idServico);
    const TSessaoUsuario &m_sessao;
    db::Connection *m_conn;
};

// ---------------------------------------------------------------- dependants
struct DadosDependente {
    QString nmDependente, cdRG, cdCPF, cdFoneSMS, dsEmail;
    QDate dtNascimento;
    int idParentesco = 0;
    int idGenero = 1;
    bool flSegurado = false;
    int idDependenteVendaSuperior = 0;
};

// "SEGURADO" by the plan and kinship: up to 75 years for one set of kinships, up to 21 for the other,
// measured at the sale date, on the configured single plans.
bool SeguradoPorRegra(int idServicoUnico, int idParentesco, const QDate &dtNascimento, const QDate &dtVenda);
// Whether a number is one of the configured set (tbgConstanteId).
bool NaListaConfigurada(const QString &grupo, int valor);

class TDependentesVenda {
public:
    explicit TDependentesVenda(const TSessaoUsuario &sessao, db::Connection *c = nullptr);
    // The checks of a new dependant (or of a change) in order; none when it may be saved. For a new one,
    // `confirma` is asked whether a CPF already in a contract may be a dependant here too; a "no" fails
    // with an empty message. Without `confirma` that question is taken as answered.
    std::optional<FalhaValidacao> Valida(const VendaMembros &v, const DadosDependente &d, bool inclusao,
                                         const std::function<bool(const QString &)> &confirma = {}) const;
    // Inserts the dependant, its history line and its default adhesions; returns the key. `adicional` is
    // set when it went beyond the plan's base quantity.
    int Insere(int idVenda, const DadosDependente &d, const FlagsCarencia &f, bool *adicional = nullptr);
    void Altera(int idDependenteVenda, const DadosDependente &d);
    void Exclui(int idDependenteVenda);
    // An individually billed plan of the sale for the dependant (membership, adhesion, insured mark).
    void AdicionaPlano(int idDependenteVenda, int idServicoVenda);
    void RemovePlano(int idRegistro);
    // One adhesion of the dependant to a service of the sale: the service's adhesion date and the member's
    // waiting period by the dependant's age.
    void AdicionaAdesao(int idDependenteVenda, int idServicoVenda, const FlagsCarencia &f);
    void RemoveAdesao(int idRegistro);
private:
    const TSessaoUsuario &m_sessao;
    db::Connection *m_conn;
};

// ---------------------------------------------------------------- beneficiaries and insured persons
struct Beneficiario {
    int idCobertura = 0;
    QString nmDependenteCobertura, cdRGCobertura, cdCPFCobertura, cdTelefonesCobertura;
    int idParentescoCobertura = 0;
    QDate dtNascimentoCobertura;
    double vlPorcentagem = 0;         // a share in percent, not money
    int idDependenteVenda = 0;       // the insured person; 0 for the holder
    int idServicoSeguro = 0;
};

class TCoberturaVenda {
public:
    explicit TCoberturaVenda(const TSessaoUsuario &sessao, db::Connection *c = nullptr);
    int Insere(int idVenda, const Beneficiario &b, const QString &nomeSegurado, const QString &nmCobertura);
    void Altera(int idDependenteVendaCobertura, int idVenda, const Beneficiario &b);
    void Exclui(int idDependenteVendaCobertura);
    // Unmarks an insured person (refused for one who joined an individually billed service).
    void RemoveAssegurado(int idVenda, int idChave, bool titular);
    // Why another insured person cannot be chosen for the sale, `listados` being the persons insured now;
    // empty when the choice may open.
    QString RecusaNovoAssegurado(int idVenda, int listados) const;
    // The history line of an insured person chosen in the dialog.
    void RegistraNovoAssegurado(int idVenda, const QString &nome);
private:
    const TSessaoUsuario &m_sessao;
    db::Connection *m_conn;
};

} // namespace venda
