#pragma once
// Where the global launch's debit and card-recurrence modes reach the contract billing: the open
// invoices a contract may put on automatic debit or on its card, and the bank and gateway routines.
// The contract billing installs its implementation at start-up; without one those modes log each
// contract as a failure and write nothing.
#include <QDate>
#include <QString>
#include <QVector>

#include "core/util/Dinheiro.h"

namespace billing {

// An open invoice of the contract without debit or recurrence, due in the year of the launch.
struct FaturaParaDebito {
    int idFatura = 0;
    QString cdReferencia;
    util::Dinheiro vlDebito;
    QDate dtVencimento;
    int idFilial = 0;
    QString cdCPFBancoDebito, cdAgenciaBancoDebito, cdContaBancoDebito, cdContaOperacao;
    int idBancoDebito = 0;
};

struct FaturaParaRecorrencia {
    int idFatura = 0;
    util::Dinheiro vlMensalidades;
    QString dtInicio, dtFim;                      // "yyyy-mm-dd"
    QString dsCustomerId, dsTokenCartao, cdNumeroCartao, nmTitularCartao, dtValidadeCartao;
};

// One recurrence for the contract's invoices.
struct PedidoRecorrencia {
    int idContrato = 0;
    QString dsCustomerId, dsTokenCartao, cdNumeroCartao, nmTitularCartao, dtValidadeCartao;
    QString Faturas;                              // "0, 1501, 1502"
    QString dtInicio, dtFim;                      // earliest and latest due date, "yyyy-mm-dd"
    int idFilial = 0;
    util::Dinheiro vlMensalidade;                 // value of the last invoice read
    int qtMensalidades = 0;
};

class CanaisDeCobranca {
public:
    virtual ~CanaisDeCobranca() = default;
    virtual QVector<FaturaParaDebito> FaturasParaDebito(int idContrato, int AnoReferencia) = 0;
    virtual QVector<FaturaParaRecorrencia> FaturasParaRecorrencia(int idContrato, int AnoReferencia) = 0;
    // The debit routine of the bank (1 Caixa, 2 Bradesco, 3 Itaú, 4 Banco do Brasil); flPessoaFisica
    // tells whether cdCPF is a CPF or a company's CNPJ. Prefixo is the bank's parameter prefix.
    virtual bool GeraDebitoAutomatico(int idBancoDebito, int idFatura, bool flPessoaFisica, const QString &cdCPF,
                                      const QString &cdAgencia, const QString &cdConta, const QString &cdOperacao,
                                      int idFilial, const QString &Prefixo, QString &Mensagem) = 0;
    virtual bool GeraRecorrenciaCartao(const PedidoRecorrencia &pedido, QString &Mensagem) = 0;
};

void InstalaCanaisDeCobranca(CanaisDeCobranca *canais);   // not owned; nullptr removes it
CanaisDeCobranca *canaisDeCobranca();

// Parameter prefix of a debit bank, empty for a bank without automatic debit.
QString PrefixoDebito(int idBancoDebito);

} // namespace billing
