#pragma once
// The global launch's run without its window: the options the screen gathers, their checks, the
// selection of contracts (one query), the walk over the selection with one transaction per contract,
// the progress figures and the error file.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <QVector>
#include <functional>

namespace db { class Connection; }

namespace billing {

class TLancamentoGlobal;

enum CobrancaDomicilio { cdSemFiltro = 0, cdSemCobranca = 1, cdComCobranca = 2 };

struct OpcoesLancamento {
    QList<int> Filiais, Servicos, ServicosNaoLancar, Status;
    QString RefIni, RefFim;                  // "mm/yyyy"
    QString RefPaga;                         // "mm/yyyy", or a year in the yearly May update
    bool AtualizacaoMaio = false;
    bool ContratosSemFaturas = true;
    bool AdesaoComoPagamento = true;
    bool FiltrarPorContrato = false;
    QString cdContrato;
    bool FiltrarPorAdesao = false;
    QDate AdesaoDe, AdesaoAte;
    CobrancaDomicilio Domicilio = cdSemFiltro;
    bool ReajusteAniversario = false;
    int MesAniversario = 0;                  // 1 = January; 0 none chosen
    bool NaoRelancarBoletos = true;
    bool LancarBoletosContratosQueNaoGeram = true;
    bool LancaBoletoFuncionario = false;
    bool NaoLancarPessoaJuridica = true;
    bool NaoLancarLancamentoCompetencia = true;
    int idBanco = 0;                         // 0: "-- Do Contrato/Filial --"
    bool BancoPadrao = false;
    bool NaoRelancarFatura = false;
    bool AposUltimaPaga = true;
    bool LancarValorNovo = true;
    bool HackAdesao = false;
    bool ApenasRecorrencias = false;
    bool ApenasDebitos = false;
    bool ApenasTabelaTemp = false;
    bool ApenasRefTabelaTemp = false;
    int idListaLancamento = 0;               // saved branch list chosen as filter

    bool modoSecundario() const { return ApenasRecorrencias || ApenasDebitos; }
};

// The first check that fails, with the control to focus; empty when all pass.
struct FalhaOpcoes {
    QString mensagem;
    QString controle;
};
FalhaOpcoes VerificaOpcoes(const OpcoesLancamento &o);
// January to December of the year after AnoAtual.
bool PeriodoHabitual(const OpcoesLancamento &o, int AnoAtual);

struct ConsultaLancamento {
    QString sql;
    QVariantMap params;
};
// The selection of the run; Hoje is the server's date.
ConsultaLancamento MontaQryLancamento(const OpcoesLancamento &o, const QDate &Hoje);

// One row of the selection.
struct ContratoDoLancamento {
    int idContrato = 0;
    QString cdContrato;
    QString nmPessoa;
    bool flPessoaFisica = true;
    int idFilial = 0;
    QString nmFilial;
    int idRegional = 0;
    bool flGeraBoleto = false;
    int qtdContratosFilial = 0;
    QString dtIniAdesao, dtFimAdesao;        // "MM/yyyy"
};
QVector<ContratoDoLancamento> SelecionaContratos(const ConsultaLancamento &c, db::Connection *conn = nullptr);

// Figures shown after each contract.
struct EstatisticaLancamento {
    qint64 segundos = 0;
    double porSegundo = 0, porMinuto = 0, porHora = 0;
    bool temPrevisao = false;
    qint64 segundosNecessarios = 0, segundosRestantes = 0;
    QDateTime fimPrevisto;
};
// i of n contracts done, s seconds since the start; porSegundoAnterior is kept while s is 0.
EstatisticaLancamento CalculaEstatistica(int i, int n, qint64 s, double porSegundoAnterior, const QDateTime &agora);
QString FormataDuracao(qint64 segundos);                 // "hh:mm:ss"
QString FormataTaxa(double porContrato);                 // "x*12 / x", two decimals each
QString FormataPercentual(double valor);                 // "#0.00%", the machine's decimal separator
QString LegendaFilial(int k, int qtdFilial, const ContratoDoLancamento &c);
QString LegendaGeral(int i, int n);

struct LinhaErro {
    QString contrato, filial, mensagem, excecao, horario;
    int contador = 0;        // rows of the screen's list once this one is added
    int registro = 0;        // position of the contract in the selection
};
// Writes "LogErrosNoLancamento_dd-mm-yyyy_hh-nn-ss.txt" in Pasta; returns the file's full name.
QString SalvaLogErros(const QString &Pasta, const QList<LinhaErro> &linhas, const QDateTime &agora);

// Walks a selection: each contract's months are written all or none (a failure leaves none of them,
// is logged and the run goes on).
class TExecucaoLancamento {
public:
    explicit TExecucaoLancamento(db::Connection *c = nullptr);

    std::function<void(int i, int k, const ContratoDoLancamento &, const EstatisticaLancamento &)> aoProgredir;
    std::function<void(const LinhaErro &)> aoErrar;
    std::function<void(const QString &)> aoMostrarErro;   // "ERRO: " boxes of the debit and recurrence modes
    int tamanhoBloco = 500;                                // contracts read together
    int tamanhoLote = 100;                                 // contracts written together
    int contadorInicial = 0;                               // rows already in the screen's list

    // Runs every row; DataPartida is the server's start time. Returns the contracts done.
    int Executa(const OpcoesLancamento &o, TLancamentoGlobal &motor, const QVector<ContratoDoLancamento> &linhas,
                const QDateTime &DataPartida);
    const QList<LinhaErro> &erros() const { return m_erros; }

private:
    void erro(const ContratoDoLancamento &c, int registro, const QString &mensagem, const QString &excecao);
    void lancaDebitos(const ContratoDoLancamento &c, int ano);
    void lancaRecorrencia(const ContratoDoLancamento &c, int ano);

    db::Connection *m_conn;
    QList<LinhaErro> m_erros;
};

} // namespace billing
