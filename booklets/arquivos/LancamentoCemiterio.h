#pragma once
// The global launch of cemetery instalments without its window: the options the screen gathers and
// their checks, the selection of contracts (one query, values bound), and the run: each contract's
// booklet is written whole or not at all, the booklets of a block of contracts in one call, and the
// boletos of a block's new booklets after that block is committed. Every failure, of a booklet or of a
// boleto, is reported with its contract (and invoice) and counted.
#include "billing/lancamento/ExecucaoLancamento.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <QVector>
#include <functional>
#include <memory>

namespace db { class Connection; class Query; }

namespace booklets {

struct OpcoesLancamentoCemiterio {
    QList<int> Filiais, Status;
    QList<int> PlanosManutencao, PlanosPreventivo;   // plain plans and preventive plans
    bool PreventivosComDefinicaoJazigo = true;       // preventive restriction 1
    bool PreventivosComEvento = true;                // preventive restriction 2
    bool PreventivosTarvelim = false;                // preventive restriction 3
    bool FiltrarPorContrato = false;
    QString cdContrato;
    bool FiltrarPorRefPaga = false;
    QString RefPaga;                                 // "mm/yyyy"
    bool FiltrarPorAquisicao = true;
    QDate AquisicaoDe, AquisicaoAte;
    QString RefIni, RefFim;                          // "mm/yyyy"
    bool ContratosSemFaturas = true;
    int Competencia = 0;
    int idBanco = 0;                                 // 0: "-- Do Contrato/Filial --"
    bool BancoPadrao = false;
    bool RemoverCarneDataAniversario = true;
    bool TodosBoleto = true;
    bool PagouAnuidadeAtual = false;
    bool RemoverPagouAnuidadeAtual = true;
    QString LoginSeguranca;
};

// The first check that fails, with the object name of the control to focus; empty when all pass.
struct FalhaOpcoesCemiterio {
    QString mensagem;
    QString controle;
};
FalhaOpcoesCemiterio VerificaOpcoesCemiterio(const OpcoesLancamentoCemiterio &o, int AnoServidor);

// A plan of the list: ticked plans go to the plain or the preventive list by the restrictions.
struct PlanoDaLista {
    int idPlanoManutencao = 0;
    bool flPreventivo = false;
    bool marcado = false;
};
void SeparaPlanos(const QList<PlanoDaLista> &planos, OpcoesLancamentoCemiterio &o);

struct ConsultaCemiterio {
    QString sql;
    QVariantMap params;
};
// The selection of the run; AnoServidor is the server's year.
ConsultaCemiterio MontaSelecaoCemiterio(const OpcoesLancamentoCemiterio &o, int AnoServidor);

struct ContratoCemiterio {
    int idContrato = 0;
    QString cdContrato, nmPessoa, nmFilial;
    bool flViaBoleto = false;
};
QVector<ContratoCemiterio> SelecionaContratosCemiterio(const ConsultaCemiterio &c, db::Connection *conn = nullptr);

// One failure of the run: a booklet (idFatura 0) or a boleto.
struct FalhaCemiterio {
    QString contrato, filial, mensagem;
    int idFatura = 0;
};

struct ResumoCemiterio {
    int contratos = 0, carnes = 0, boletos = 0;
    int falhasCarne = 0, falhasBoleto = 0;
};
// "Operação Concluída!", with the failures counted when there were any.
QString MensagemFinalCemiterio(const ResumoCemiterio &r);
// The rate as shown: per contract counted as 13 invoices, then per contract, "0.00" each in the
// workstation's format.
QString FormataTaxaCemiterio(double porContrato);
// "Contratos i/n - Lançando Faturas...  FILIAL: ... - CONTRATO: ... - ...".
QString LegendaCemiterio(int i, int n, const ContratoCemiterio &c);

// The screen's lists: active branches of the cemetery line of business (idFilial, nmFilial, sgEstado),
// payment statuses, maintenance plans (only active ones when asked) and the banks that send remittances.
std::unique_ptr<db::Query> FiliaisCemiterio(db::Connection *c = nullptr);
std::unique_ptr<db::Query> StatusAdimplenciaCemiterio(db::Connection *c = nullptr);
std::unique_ptr<db::Query> PlanosManutencaoCemiterio(bool ApenasAtivos, db::Connection *c = nullptr);
std::unique_ptr<db::Query> BancosBoletoCemiterio(db::Connection *c = nullptr);

class TLancamentoCemiterio {
public:
    explicit TLancamentoCemiterio(db::Connection *c = nullptr) : m_conn(c) {}

    // After each contract: i of n done, the contract and the time figures.
    std::function<void(int i, int n, const ContratoCemiterio &, const billing::EstatisticaLancamento &)> aoProgredir;
    std::function<void(const FalhaCemiterio &)> aoErrar;
    int tamanhoBloco = 100;       // contracts launched in one call
    // The clock of the figures; the workstation's by default.
    std::function<QDateTime()> agora = [] { return QDateTime::currentDateTime(); };

    ResumoCemiterio Executa(const OpcoesLancamentoCemiterio &o, const QVector<ContratoCemiterio> &contratos,
                            const QDateTime &partida);

private:
    void geraBoletos(const OpcoesLancamentoCemiterio &o, const QHash<int, int> &carnes,
                     const QHash<int, const ContratoCemiterio *> &porContrato, ResumoCemiterio &r);
    void falha(const FalhaCemiterio &f);
    db::Connection *m_conn;
};

} // namespace booklets
