/*
 * Seeds branches, people and contracts for report tests and captures each printed report as text.
 * SetUp replaces the viewer of TfrmImpContratoPai with a function that exports the report to a PDF
 * in a temporary directory and reads the text back into texto. A test adds its sales with venda,
 * runs a report and compares texto, while messages go to mensagens. TearDown removes the viewer
 * function, which refers to this fixture and must not outlive it.
 */
#pragma once
// The after-sales reports: regionals NORTE (1) and SUL (2); administrative branches ADM NORTE (1), ADM SUL (2)
// and the deactivated ADM VELHA (3, regional 1); branches LOJA CENTRO (10), LOJA PRAIA (11), the deactivated
// LOJA D'OESTE (12) and LOJA OCULTA (13), which the logged manager (9100) does not see; attendants 9101 and
// the inactive 9102; sellers 501 and 502; contracts 601..604 (numbers 6001..6004) of holders 7001..7004.
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"

#include "contracts/relatorios/frmImpContratoPai.h"
#include "core/report/Report.h"
#include "tests/support/Pdf.h"

#include <QTemporaryDir>

namespace testsupport {

class FixtureRelPosVenda : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The three contract standings are covered by 601, 602 and 603, and 604 repeats the first
        // one. Contract 602 sits in the deactivated branch and 604 in the hidden one, so a wrong
        // filter shows up as an extra or missing customer. The doubled quote in D''OESTE stores a
        // single apostrophe, which exercises branch names inside quoted text.
        sql(QString::fromUtf8(R"(
insert into tbgRegional (idRegional, nmRegional) overriding system value values (1, 'NORTE'), (2, 'SUL');
insert into tbgFilialAdministrativa (idFilialAdministrativa, nmFilialAdministrativa, idRegional) overriding system value
    values (1, 'ADM NORTE', 1), (2, 'ADM SUL', 2), (3, 'ADM VELHA', 1);
update tbgFilialAdministrativa set flDesativada = true where idFilialAdministrativa = 3;
insert into tbgFilial (idFilial, nmFilial, idRegional, idFilialAdministrativa) overriding system value
    values (10, 'LOJA CENTRO', 1, 1), (11, 'LOJA PRAIA', 2, 2), (12, 'LOJA D''OESTE', 1, 1), (13, 'LOJA OCULTA', 1, 1);
update tbgFilial set flDesativada = true where idFilial = 12;
insert into cntStatus (idStatus, nmStatus) values (1, 'ATIVO') on conflict do nothing;
insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR') on conflict do nothing;
insert into comStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia) values (1, 'ADIMPLENTE'), (2, 'EM ATRASO'),
    (3, 'INADIMPLENTE') on conflict do nothing;
insert into cntTipoFatura (idTipoFatura, nmTipoFatura) overriding system value values (2, 'MENSALIDADE') on conflict do nothing;
insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica, cdTelefones) values
    (7001, 'CLIENTE UM', true, '(85) 3333-0001'), (7002, 'CLIENTE DOIS', true, '(85) 3333-0002'),
    (7003, 'CLIENTE TRES', true, '(85) 3333-0003'), (7004, 'CLIENTE QUATRO', true, '(85) 3333-0004'),
    (9101, 'ATENDENTE UM', true, null), (9102, 'ATENDENTE DOIS', true, null);
insert into segUsuario (idPessoa, nmLogin) values (9101, 'atend1'), (9102, 'atend2');
update segUsuario set dtInativo = '2026-01-01' where idPessoa = 9102;
insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idStatusAdimplenciaComercial)
    overriding system value values (601, 6001, 7001, 10, 1, 1, '2026-03-01', 1), (602, 6002, 7002, 12, 1, 1, '2026-03-01', 2),
    (603, 6003, 7003, 10, 1, 1, '2026-03-01', 3), (604, 6004, 7004, 13, 1, 1, '2026-03-01', 1);
insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario) overriding system value
    values (501, 'VENDEDOR ANA'), (502, 'VENDEDOR BETO');
)"));
        entraComo(9100, QStringLiteral("gerente"));
        // Branch 12 is granted although it is deactivated, and 13 is left out although it is
        // active, so the effects of deactivation and visibility can be told apart.
        sql(QStringLiteral("insert into segVisibilidadeFilial (idUsuario, idFilial) values (9100, 10), (9100, 11), (9100, 12)"));
        // Every report is written to the same path, so texto holds only the latest one; a test
        // that prints twice must check the first text before the second run.
        TfrmImpContratoPai::Visualizador() = [this](report::Report &r) {
            const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
            r.exportPdf(pdf);
            texto = pdfText(pdf, 0, nullptr);
        };
    }
    void TearDown() override
    {
        // Leaves the hook empty instead of restoring an earlier function.
        TfrmImpContratoPai::Visualizador() = nullptr;
        DbTest::TearDown();
    }

    // A sale (number cdContrato, branch, date, seller) with its after-sales record by attendant 9101 in a
    // status; answers "1..6" as 'S'/'N' ('-' for none), e.g. "SSSSSN".
    void venda(int id, int cdContrato, int filial, const char *data, int status = 1, const char *respostas = "",
               int vendedor = 501, const char *finalizado = nullptr)
    {
        // The sale is inserted even when no after-sales record is wanted.
        sql(QStringLiteral("insert into comVenda (idVenda, cdContrato, idFilial, dtVenda, flExcluida, idFuncionario)"
                           " overriding system value values (%1, %2, %3, '%4', false, %5)")
                .arg(id).arg(cdContrato).arg(filial).arg(QLatin1String(data)).arg(vendedor));
        // Status 0 means a sale without an after-sales record; the answers are then ignored,
        // having no record to belong to.
        if (status == 0)
            return;
        // The record takes the sale's own key, so id finds both. It starts on the sale date and,
        // when finalizado is null, ends on that date too, so dtFinalizado is filled in either
        // case. The audit note is made from the key, as in "NOTA 5", which lets a test recognise
        // the row in the printed text.
        sql(QStringLiteral("insert into comPosVenda (idPosVenda, idVenda, idUsuario, idPosVendaStatus, dtIniciado, dtFinalizado,"
                           " dsObsAuditoria) overriding system value values (%1, %1, 9101, %2, '%3', %4, 'NOTA %1')")
                .arg(id).arg(status).arg(QLatin1String(data))
                .arg(finalizado ? QStringLiteral("'%1'").arg(QLatin1String(finalizado)) : QStringLiteral("'%1'").arg(QLatin1String(data))));
        const QString r = QString::fromLatin1(respostas);
        // The position in the text is the question number, counted from 1. For sale 5, "S-N"
        // stores question 1 as true with no remark, nothing for question 2, and question 3 as
        // false with the remark "OBS 5.3". A character other than S or the dash counts as false,
        // and an empty text stores no answers.
        for (int n = 1; n <= r.size(); ++n)
            if (r.at(n - 1) != QLatin1Char('-'))
                sql(QStringLiteral("insert into comRespostaPosVenda (idPosVenda, idPerguntaPosVenda, flResposta, dsObservacao)"
                                   " values (%1, %2, %3, %4)")
                        .arg(id).arg(n)
                        .arg(r.at(n - 1) == QLatin1Char('S') ? QStringLiteral("true") : QStringLiteral("false"))
                        .arg(r.at(n - 1) == QLatin1Char('S') ? QStringLiteral("null") : QStringLiteral("'OBS %1.%2'").arg(id).arg(n)));
    }

    // Holds the exported PDF and is deleted with its contents when the fixture is destroyed.
    QTemporaryDir dir;
    QString texto;
    MessageRecorder mensagens;
};

} // namespace testsupport
