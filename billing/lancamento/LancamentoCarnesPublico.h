#pragma once
// The public booklet and remittance launch of one launch line: selects the open plan invoices of the
// line's branch and criteria, cuts them into booklet files the print shop accepts and files them, one
// transaction per file.
#include "billing/lancamento/ListaDeArquivos.h"

#include <QDate>
#include <QList>
#include <QString>

namespace db { class Connection; }

namespace billing {

enum TipoPagamentoArquivo { kPagBoleto = 0, kPagDebito = 1, kPagRecorrencia = 2, kPagQuitacao = 3 };
// "BO", "DE", "RE" or "QA".
QString PrefixoDoPagamento(int tipo);
// The payment kind from its column text ("Boleto", "Débito", "Recorrência", "Quitação").
int TipoDoPagamento(const QString &texto);

struct LinhaLancamentoPublico {
    int idFilial = 0;
    QDate ReferenciaPaga;     // first day of the paid month
    QString RefPagaTexto;     // "mm/yyyy" as typed
    QDate Adesao;
    int CobEmDomicilio = 0;   // 0 with, 1 without, 2 both
    int TipoPagamento = kPagBoleto;
    QDate DataVencIni, DataVencFim;
    QString AbreviacaoFilial, Extensao;
    QList<int> Servicos, ServicosNaoLancar;
};

struct OpcoesLancamentoPublico {
    bool ordemPorVencimento = false;
    int qtdPaginasGrafica = 3996;
    bool reajusteAniversario = false;
    int mesAniversario = 0;          // 1..12; 0 selects nothing
    QDate adesaoAniversario;         // "Adesão ATÉ o dia" in anniversary mode
    bool adesaoComoPagamento = false;
    bool incluirFuncionario = false;
    bool incluirEnviarPorEmail = false;
    int nnAnoCompetencia = 0;
    int nnRemessa = 1;
    QDate hoje;                      // the server's date
    bool apenasSalvarSQL = false;    // keep the selection's text and run nothing
};


QList<FaturaSelecionada> SelecionaFaturasPublico(const LinhaLancamentoPublico &l, const OpcoesLancamentoPublico &o,
                                                 db::Connection *c = nullptr);

ResultadoDaLinha LancaLinhaPublico(const LinhaLancamentoPublico &l, const OpcoesLancamentoPublico &o,
                                   db::Connection *c = nullptr,
                                   const std::function<void(int feitas, int total)> &progresso = {});

} // namespace billing
