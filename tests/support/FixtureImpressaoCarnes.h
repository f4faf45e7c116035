/*
 * Seeds one company, branch and person with fixed ids in SetUp, then lets a test add rows on
 * demand. The helpers chain: contrato inserts a contract and calls fatura once per month, and
 * boleto takes its amount and due date from an invoice already in the table. These three return
 * the generated key of the row they inserted.
 */
#pragma once
// A company with its booklet messages, a plan branch, plan contracts with monthly invoices and Bradesco
// boletos: the rows every booklet and boleto printing test starts from.
#include "core/db/Query.h"
#include "tests/support/PgFixture.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace testsupport {

class BaseImpressaoCarnes : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        // The order of the inserts follows the references: the branch row names company 1 and
        // activity 1, so both go in before it. The explicit ids in identity columns do not advance
        // their sequences, so a later insert that lets the database number the row can meet an id
        // already used here.
        DbTest::SetUp();
        sql(QStringLiteral(
            "insert into tbgRamoDeAtividade (idRamoDeAtividade, nmRamoDeAtividade) overriding system value"
            " values (1, 'PLANOS') on conflict do nothing;"
            "insert into tbgEmpresa (idEmpresa, nmEmpresa, nmRazaoSocial, nmPlano) overriding system value"
            " values (1, 'EMPRESA', 'EMPRESA UM LTDA', 'PLANO FAMÍLIA');"
            "insert into tbgFilial (idFilial, nmFilial, idEmpresa, dsAbreviacao, idRamoDeAtividade, cdTelefones, cdCNPJ)"
            " overriding system value values (1, 'PLANOS CENTRO', 1, 'PCEN', 1, '(11) 1111-1111', '11222333000181');"
            "insert into tbgPessoa (idPessoa, nmPessoa, dtCadastro, flPessoaFisica, cdCPF) overriding system value values"
            " (500, 'JOSÉ DA CONCEIÇÃO', now(), true, '52998224725');"
            "insert into cntParametro (nmParametro, vlInteger, vlTexto) values"
            " ('CARNÊ - Mensagem 1', 1, 'PAGUE EM DIA'), ('CARNÊ - Mensagem 2', 1, 'SEGUNDA MENSAGEM');"));
    }

    // A plan contract with `meses` open monthly invoices due on the 10th from January of `ano`.
    int contrato(int cdContrato, int meses, int ano = 2024, int idPessoa = 500)
    {
        // Branch 1 and person 500 are the rows from SetUp; a caller passing another person must
        // have inserted it.
        const int id = ownerValue(QStringLiteral("insert into cntContrato (cdContrato, idPessoa, idFilial, dtAdesao)"
                                                 " values (:cd, :p, 1, '2023-11-05') returning idContrato"),
                                  {{QStringLiteral("cd"), cdContrato}, {QStringLiteral("p"), idPessoa}})
                           .toInt();
        // The counter is the month itself, so meses may be at most 12; 3 gives 10 January, 10
        // February and 10 March, and 0 a contract without invoices.
        for (int m = 1; m <= meses; ++m)
            fatura(id, QDate(ano, m, 10));
        return id;
    }

    // The reference comes from the due date, 10 March 2024 giving "03/2024"; dtPago is not set, so
    // the invoice is open.
    int fatura(int idContrato, const QDate &venc)
    {
        return ownerValue(QStringLiteral("insert into cntFatura (idContrato, cdReferencia, dtVencimento, vlFatura, flPlano,"
                                         " idTipoFatura) values (:c, :ref, :v, 59.90, true, 2) returning idFatura"),
                          {{QStringLiteral("c"), idContrato},
                           {QStringLiteral("ref"), venc.toString(QStringLiteral("MM/yyyy"))},
                           {QStringLiteral("v"), venc}})
            .toInt();
    }

    // A Bradesco boleto of the invoice with a 44-digit barcode made of the given tail.
    int boleto(int idFatura, qlonglong cauda, bool pago = false)
    {
        // Four bank digits and the tail padded to 40 make 44: a tail of 123 gets 37 zeros before
        // it.
        const QString barras = QStringLiteral("2379") + QString::number(cauda).rightJustified(40, QLatin1Char('0'));
        // Insert from select: an id that matches no invoice inserts nothing. An unpaid boleto
        // binds a null dtPago, and the invoice's own payment date is not touched either way.
        return ownerValue(QStringLiteral("insert into braBoleto (idFatura, vlDocumento, dtVencimento, nnNossoNumero, nmSacado,"
                                         " cdCPFSacado, cdCodBarras, dsLinhaDigitavel, dtEmissao, dtPago)"
                                         " select idFatura, vlFatura, dtVencimento, :nn, 'PAGADOR', '11222333000181', :cb,"
                                         " '23790.00009 00000.000000', now(), :pago from cntFatura where idFatura = :f"
                                         " returning idBoleto"),
                          {{QStringLiteral("f"), idFatura}, {QStringLiteral("nn"), QString::number(cauda)},
                           {QStringLiteral("cb"), barras},
                           {QStringLiteral("pago"), pago ? QVariant(QDateTime::currentDateTime()) : QVariant()}})
            .toInt();
    }

    int conta(const QString &texto, const QVariantMap &p = {}) { return ownerValue(texto, p).toInt(); }
};

} // namespace testsupport
