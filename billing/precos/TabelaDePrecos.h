#pragma once
// The price list of the plans a user may sell, in one of the three price generations, and the fee
// simulation by family size.
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

#include "billing/faturas/ValorFatura.h"

namespace db { class Connection; }
namespace office { class PastaDeTrabalho; }

namespace billing {

// One row of the price list.
struct ServicoDaTabela {
    int idServico = 0;
    QString dsServico;
    Dinheiro vlServico[3];                 // by TTipoValorServico
    Dinheiro vlAdesao[3];
    Dinheiro vlDependenteAdicional[3];
    QVariant vlCredito, vlSeguro, vlCartao;   // Null when the plan has none
    bool flUnico = false;
    bool flPorDependente = false;
    bool flTaxaTemporaria = false;
    bool flTaxaDoFunerario = false;
    int qtDependentes = 0;
    int qtDependentesAdicionais = 0;
    bool flTabelaDePrecoComercializado = false;
    QString nmAnexoCompleto;
};

// Filter of the list: a group (0 all), on sale in the price table (-1 all, 1 yes, 0 no).
struct FiltroTabela {
    int idVevevServico = 0;
    int comercializado = -1;
};

// The services visible to the user (through his companies), active, of this program's plans, shown in
// the price table; ordered by name and price.
QVector<ServicoDaTabela> ListaTabelaDePrecos(int idUsuario, const FiltroTabela &f, db::Connection *c = nullptr);

// An amount as the price screens show it: two decimals after a comma, no thousands separator ("1234,50").
QString TextoDoValor(const Dinheiro &v);

// Texts of a list row in the columns "VL. Mensalidade" .. "Qt. Adic." for a price mode.
QStringList TextosDaLinha(const ServicoDaTabela &s, TTipoValorServico tipo);

struct ResultadoSimulacao {
    Dinheiro mensalidade;
    Dinheiro adesao;
};

// The monthly fee and the adhesion of the simulated services for the user, with qtDependentes
// dependants (and the holder) and qtDepAdicionais additional dependants.
ResultadoSimulacao SimulaValores(const QList<int> &idServicos, int idUsuario, int qtDependentes, int qtDepAdicionais,
                                 TTipoValorServico tipo, db::Connection *c = nullptr);

// Whether a service can join the simulation: at most one single plan.
bool PodeIncluirNaSimulacao(const QVector<ServicoDaTabela> &simulacao, const ServicoDaTabela &novo);

// The price list as a styled sheet "Tabela de Preços": title, the price mode, the column captions on row 5
// and the rows (captions then sub-items, as texts) from row 6, every odd row shaded. larguras are the
// list's column widths in pixels.
void PreenchePlanilhaTabelaDePrecos(office::PastaDeTrabalho &pasta, TTipoValorServico tipo, const QStringList &titulos,
                                    const QList<int> &larguras, const QList<QStringList> &linhas);

} // namespace billing
