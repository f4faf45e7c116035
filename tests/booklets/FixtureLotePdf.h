#pragma once
// Small fixtures of the print-shop batch tests: a company with its booklet messages, a plan
// branch, plan contracts with monthly invoices, Bradesco boletos, and the PDF tools that read the pages.
#include "core/db/Query.h"
#include "tests/support/PgFixture.h"

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace testlotepdf {

class BaseLotePdf : public testsupport::DbTest {
protected:
    void SetUp() override
    {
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
        const int id = ownerValue(QStringLiteral("insert into cntContrato (cdContrato, idPessoa, idFilial, dtAdesao)"
                                                 " values (:cd, :p, 1, '2023-11-05') returning idContrato"),
                                  {{QStringLiteral("cd"), cdContrato}, {QStringLiteral("p"), idPessoa}})
                           .toInt();
        for (int m = 1; m <= meses; ++m)
            fatura(id, QDate(ano, m, 10));
        return id;
    }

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
        const QString barras = QStringLiteral("2379") + QString::number(cauda).rightJustified(40, QLatin1Char('0'));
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

// The barcodes zbarimg reads on each page of a PDF (pages rendered at 200 dpi), page by page.
inline QList<QStringList> barrasDasPaginas(const QString &pdf, const QString &senha = QString())
{
    QList<QStringList> out;
    const QString dir = QFileInfo(pdf).dir().filePath(QStringLiteral("paginas"));
    QDir().mkpath(dir);
    QStringList args{QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png")};
    if (!senha.isEmpty())
        args << QStringLiteral("-upw") << senha;
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), args << pdf << dir + QStringLiteral("/p"));
    p.waitForFinished(120000);
    QStringList pngs = QDir(dir).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    for (const QString &png : pngs) {
        QProcess z;
        z.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), dir + QLatin1Char('/') + png});
        z.waitForFinished(60000);
        QStringList codigos = QString::fromUtf8(z.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString &c : codigos)
            c = c.trimmed();
        out << codigos;
    }
    return out;
}

inline bool temFerramentasPdf()
{
    for (const char *t : {"pdftoppm", "zbarimg", "qpdf", "pdfinfo"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(t)).isEmpty())
            return false;
    return true;
}

} // namespace testlotepdf
