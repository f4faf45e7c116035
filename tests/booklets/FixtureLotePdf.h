#pragma once
// Fixtures of the print-shop batch tests: the shared booklet rows and the PDF readers.
#include "tests/support/FixtureImpressaoCarnes.h"
#include "tests/support/Pdf.h"

namespace testlotepdf {

class BaseLotePdf : public testsupport::BaseImpressaoCarnes {
protected:
    // Three cemetery branches (128, 149 and another), the booklet messages, and the file `idArquivo` with
    // contracts 41 to 44 (ids 61 to 64; 41 on branch 128 with a plot, 42 on 149, 43 and 44 on 150), each
    // with a booklet of January and February 2024.
    void arquivoCemiterio(int idArquivo, const QString &nome, int meses = 2)
    {
        sql(QStringLiteral(
            "insert into tbgRamoDeAtividade (idRamoDeAtividade, nmRamoDeAtividade) overriding system value values (2, 'CEMITÉRIO')"
            " on conflict do nothing;"
            "insert into tbgFilial (idFilial, nmFilial, idEmpresa, dsAbreviacao, idRamoDeAtividade) overriding system value values"
            " (128, 'CEMITÉRIO A', 1, 'CEMA', 2), (149, 'MEMORIAL', 1, 'MEMO', 2), (150, 'CEMITÉRIO B', 1, 'CEMB', 2);"
            "insert into cntParametro (nmParametro, vlTexto) values ('CARNE.CEMIT.MANUT.MSG.01', 'MENSAGEM UM'),"
            " ('CARNE.CEMIT.MANUT.MSG.03', 'MENSAGEM TRES'), ('CARNE.CEMIT.MANUT.MSG.04', 'MENSAGEM QUATRO');"
            "insert into cntArquivoCarne (idArquivo, nmArquivo, nnAnoCompetencia, nnRemessa, dtGeracao) overriding system value"
            " values (%1, '%2', 2024, 1, '2024-01-02');"
            "insert into CmtContrato (idContrato, cdContrato, idFilial, idPessoa) overriding system value values"
            " (61, 41, 128, 500), (62, 42, 149, 500), (63, 43, 150, 500), (64, 44, 150, 500);"
            "insert into cmtJazigo (idContrato, cdJazigo, cdSetor, cdQuadra) values (61, ' J1 ', 'S2', 'Q3');"
            "insert into cmtCarne (idCarne, idContrato) overriding system value"
            " select idContrato, idContrato from CmtContrato;"
            // `meses` months of each contract from January 2024; the amount carries the contract until the
            // booklet links it.
            "insert into cntFatura (cdReferencia, dtVencimento, vlFatura, flPlano, idTipoFatura, idArquivo)"
            " select to_char(d, 'MM/YYYY'), cast(d as date) + 9, C.idContrato, false, 10, %1"
            "   from generate_series(date '2024-01-01', date '2024-01-01' + interval '%3 months', interval '1 month') d"
            "  cross join CmtContrato C;"
            "insert into cmtFaturaCarne (idCarne, idFatura) select vlFatura::integer, idFatura from cntFatura where idTipoFatura = 10;"
            "update cntFatura set vlFatura = 22 where idTipoFatura = 10;").arg(idArquivo).arg(nome).arg(meses - 1));
    }
};
using testsupport::barrasDasPaginas;
using testsupport::temFerramentasPdf;

} // namespace testlotepdf
