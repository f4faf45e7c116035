#pragma once
// The cemetery booklet launch of one launch line: selects the unpaid, unfiled invoices of the branch's
// cemetery booklets that meet the line's criteria, cuts them into booklet files by the number of
// invoices of each booklet and by the print shop's page limit, and files them (one transaction per file).
#include "billing/lancamento/ListaDeArquivos.h"

#include <QDate>
#include <QList>
#include <QString>

namespace db { class Connection; }

namespace booklets {

struct LinhaLancamentoCemiterio {
    int idFilial = 0;
    QString ReferenciaPaga;   // the line's paid month as typed: "mm/yyyy" or "00/yyyy"
    int CobEmDomicilio = 3;   // 1 with, 2 without, 3 both
    bool GeraBoleto = true;
    QDate DataVencIni, DataVencFim;
    QString Nome_Temp, Extensao;
    QList<int> PlanosManutencao, PlanosPreventivo, StatusAdimplencia;
};

// Options of the screen read when the launch runs.
struct OpcoesLancaCarnesCemiterio {
    bool preventivoComDefinicaoJazigo = true;
    bool preventivoComEvento = true;
    bool preventivoTarvelim = false;
    bool considerarComoBoleto = true;
    bool removerCarneDataAniversario = true;
    bool removerPagouAnuidadeAtual = true;
    bool filtrarPorRefPaga = false;
    bool pagouAnuidadeAtual = false;
    int qtdPaginasGrafica = 4004;
    int anoServidor = 0;
    int nnAnoCompetencia = 0;
    int nnRemessa = 1;
    bool apenasSalvarSQL = false;   // keep the selection's text and run nothing
};

// Contracts of one file part: (P div 14) × 3; 4004 pages give 858.
int ContratosPorParteCemiterio(int paginas);

// Why the line or options cannot be launched (a page limit under 14, a paid month "00/…" without
// "Contratos que pagaram anuidade atual"); empty when fine.
QString RecusaDoLancamentoCemiterio(const QString &referenciaPaga, bool pagouAnuidadeAtual, int paginas);

// The line's selection, in order (count, contract, due date), parts numbered.
QList<billing::FaturaSelecionada> SelecionaFaturasCemiterio(const LinhaLancamentoCemiterio &l,
                                                            const OpcoesLancaCarnesCemiterio &o,
                                                            db::Connection *c = nullptr);

// The whole line: selection, files and their invoices. Refusals of the line raise std::invalid_argument.
billing::ResultadoDaLinha LancaLinhaCemiterio(const LinhaLancamentoCemiterio &l, const OpcoesLancaCarnesCemiterio &o,
                                              db::Connection *c = nullptr,
                                              const std::function<void(int feitas, int total)> &progresso = {});

} // namespace booklets
