/*
 * Loads a box with its documents, records an audit decision and writes the box to a spreadsheet.
 * DocumentosDaCaixa produces the header and the list that PlanilhaDaCaixa prints, and
 * AuditaDocumento takes one document of the same kind. The Texto functions turn a document's audit
 * and archive fields into the cell texts, following the same state rules as EstadoDoDocumento.
 */
#include "documents/archive/CaixaArquivo.h"
#include "core/AcaoDetalhe.h"
#include "core/db/Query.h"
#include "core/office/Planilha.h"

namespace arquivo {

// The header is filled from the box alone, while the list also depends on the branches the user
// may see. That test is on the branch of the box's archive, so a user gets all the documents of a
// box or none, and an empty list does not mean an empty box.
QList<TDocArquivo> DocumentosDaCaixa(int idCaixa, int idUsuario, TCabecalhoCaixa &cabecalho)
{
    // Clearing first keeps the data of a previous box from surviving when the id is not found.
    cabecalho = {};
    db::Query h(db::mainConnection());
    // qtTotal counts files, not documents, and the distinct count skips null contracts. Two
    // documents of one contract with 3 files each, plus one document without a contract and with 1
    // file, give 7 files and 1 contract.
    h.setSQL(QStringLiteral(
        "select CX.cdCaixa, CX.dsCaixa,"
        " (select count(*) from arqArquivoDigital AD join arqDocumentoArquivo D on D.idDocumentoArquivo = AD.idDocumentoArquivo"
        "   where D.idCaixa = CX.idCaixa) as qtTotal,"
        " (select count(distinct D.idContrato) from arqDocumentoArquivo D where D.idCaixa = CX.idCaixa) as qtContratos"
        " from arqCaixa CX where CX.idCaixa = :c"));
    h.bind(QStringLiteral("c"), idCaixa);
    h.open();
    if (!h.eof()) {
        cabecalho.cdCaixa = h.field(0).asString().trimmed();
        cabecalho.dsCaixa = h.field(1).asString();
        // The description becomes a single line. Each break character turns into two spaces, so a
        // CR and LF pair leaves four.
        cabecalho.dsCaixa.replace(QLatin1Char('\r'), QStringLiteral("  ")).replace(QLatin1Char('\n'), QStringLiteral("  "));
        cabecalho.qtTotalArqDigitais = h.field(2).asInteger();
        cabecalho.qtContratosNaCaixa = h.field(3).asInteger();
    }
    db::Query q(db::mainConnection());
    // The left joins keep documents that lack a contract, a request or an auditor; an inner join
    // would drop them from the list. Without an operation the type reads 'Contrato de Associado'.
    // The visibility test is an exists, so several matching rows for one user cannot repeat a
    // document. Documents without a contract sort last, as PostgreSQL puts nulls at the end.
    q.setSQL(QStringLiteral(
        "select D.idDocumentoArquivo, D.dtArquivado, D.idUsuarioArquivou, D.idTipoDocumento, D.idCaixa, D.idContrato,"
        " D.idSolicitacaoCPD, D.dtAuditado, D.idUsuarioAuditou, D.flAprovado, C.cdContrato::text as cdContrato,"
        " coalesce(O.nmOperacao, 'Contrato de Associado') as nmTipoDocumento, trim(P.nmPessoa) as nmPessoa,"
        " trim(UA.nmPessoa) as nmUsuarioArquivou, trim(UC.nmPessoa) as nmUsuarioAuditou, trim(F.nmFilial) as nmFilial,"
        " trim(R.nmRegional) as nmRegional,"
        " (select count(*) from arqArquivoDigital AD where AD.idDocumentoArquivo = D.idDocumentoArquivo) as qtArqDigitais"
        " from arqCaixa CX join arqArquivo A on A.idArquivo = CX.idArquivo"
        " join arqDocumentoArquivo D on D.idCaixa = CX.idCaixa"
        " left join cntContrato C on C.idContrato = D.idContrato"
        " left join cpdSolicitacao S on S.idSolicitacao = D.idSolicitacaoCPD"
        " left join cpdOperacao O on O.idOperacao = S.idOperacao"
        " left join tbgPessoa P on P.idPessoa = C.idPessoa"
        " left join tbgFilial F on F.idFilial = A.idFilial"
        " left join tbgRegional R on R.idRegional = F.idRegional"
        " left join tbgPessoa UA on UA.idPessoa = D.idUsuarioArquivou"
        " left join tbgPessoa UC on UC.idPessoa = D.idUsuarioAuditou"
        " where CX.idCaixa = :c"
        "   and exists (select 1 from segVisibilidadeFilial VF where VF.idFilial = A.idFilial and VF.idUsuario = :usu)"
        " order by C.cdContrato, D.idDocumentoArquivo"));
    q.bind(QStringLiteral("c"), idCaixa);
    q.bind(QStringLiteral("usu"), idUsuario);
    q.open();
    QList<TDocArquivo> docs;
    for (q.first(); !q.eof(); q.next()) {
        TDocArquivo d;
        // Fields are fetched by name, so the select's columns may be reordered, but an alias
        // renamed there must be renamed here too.
        auto f = [&](const char *n) { return q.fieldByName(QString::fromLatin1(n)); };
        d.idDocumentoArquivo = f("idDocumentoArquivo").asInteger();
        d.dtArquivado = f("dtArquivado").asDateTime();
        d.idUsuarioArquivou = f("idUsuarioArquivou").asInteger();
        d.idTipoDocumento = f("idTipoDocumento").asInteger();
        d.idCaixa = f("idCaixa").asInteger();
        d.idContrato = f("idContrato").asInteger();
        d.idSolicitacaoCPD = f("idSolicitacaoCPD").asInteger();
        d.dtAuditado = f("dtAuditado").asDateTime();
        d.idUsuarioAuditou = f("idUsuarioAuditou").asInteger();
        d.flAprovado = f("flAprovado").asBoolean();
        // This is not a column: a row found in a box counts as archived, so EstadoDoDocumento does
        // not answer pending for these documents.
        d.flArquivado = true;
        d.cdContrato = f("cdContrato").asString();
        d.nmTipoDocumento = f("nmTipoDocumento").asString();
        d.nmUsuarioArquivou = f("nmUsuarioArquivou").asString();
        d.nmUsuarioAuditou = f("nmUsuarioAuditou").asString();
        d.qtArqDigitais = f("qtArqDigitais").asInteger();
        d.nmFilial = f("nmFilial").asString();
        d.nmRegional = f("nmRegional").asString();
        docs << d;
    }
    return docs;
}

// Sends the whole row back with the new decision, so d should come complete from DocumentosDaCaixa
// and not be filled only in part. The audit date and auditor go as nulls. d itself is not changed,
// so the list has to be loaded again to show the audit.
void AuditaDocumento(const TDocArquivo &d, bool aprovado)
{
    // Ids of 0 or less stand for "none" in memory and must reach the database as null, not as the
    // number 0.
    auto ouNulo = [](int v) { return v > 0 ? QVariant(v) : QVariant(QMetaType(QMetaType::Int)); };
    TAcao::Proc(QStringLiteral("SPUarqDocumentoArquivo"),
                {{QStringLiteral("idDocumentoArquivo"), d.idDocumentoArquivo},
                 {QStringLiteral("dtArquivado"), d.dtArquivado},
                 {QStringLiteral("idUsuarioArquivou"), ouNulo(d.idUsuarioArquivou)},
                 {QStringLiteral("idTipoDocumento"), d.idTipoDocumento},
                 {QStringLiteral("idCaixa"), ouNulo(d.idCaixa)},
                 {QStringLiteral("idContrato"), ouNulo(d.idContrato)},
                 {QStringLiteral("idSolicitacaoCPD"), ouNulo(d.idSolicitacaoCPD)},
                 {QStringLiteral("dtAuditado"), QVariant(QMetaType(QMetaType::QDateTime))},
                 {QStringLiteral("idUsuarioAuditou"), ouNulo(0)},
                 {QStringLiteral("flAprovado"), aprovado}});
}

// The archiver's name appears only together with a valid date; without one the text is a single
// space, not an empty string.
QString TextoArquivado(const TDocArquivo &d)
{
    return d.dtArquivado.isValid() ? d.dtArquivado.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ") + d.nmUsuarioArquivou
                                   : QStringLiteral(" ");
}

QString TextoAuditado(const TDocArquivo &d)
{
    return d.dtAuditado.isValid() ? d.dtAuditado.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ") + d.nmUsuarioAuditou
                                  : QStringLiteral(" ");
}

// The auditor is tested first, so a document still waiting for its audit shows a blank and not
// "Não", although its flAprovado is false.
QString TextoAprovado(const TDocArquivo &d)
{
    if (d.idUsuarioAuditou <= 0)
        return QStringLiteral(" ");
    return d.flAprovado ? QStringLiteral("Sim") : QStringLiteral("Não");
}

// Row 1 holds the box code, row 2 its description, row 4 the column titles, and the documents
// start at row 5. An empty list still gives a sheet with its titles.
bool PlanilhaDaCaixa(const TCabecalhoCaixa &cab, const QList<TDocArquivo> &docs, const QString &arquivo, QString *erro)
{
    office::PastaDeTrabalho wb;
    office::Planilha *p = wb.adicionaPlanilha(QStringLiteral("Caixa ") + cab.cdCaixa);
    p->setTamanhoPapel(9);
    auto estilo = [&](int l, int c, int tamanho, bool negrito) {
        p->alteraEstilo(l, c, [&](office::EstiloCelula &e) {
            e.fonte = QStringLiteral("Calibri");
            e.alinhamento = office::EstiloCelula::Esquerda;
            e.tamanhoFonte = tamanho;
            e.negrito = negrito;
        });
    };
    p->escreve(1, 1, QStringLiteral("Caixa ") + cab.cdCaixa);
    estilo(1, 1, 14, true);
    p->escreve(2, 1, cab.dsCaixa);
    estilo(2, 1, 11, true);
    // Titles and the values below are matched by position only, so a new column has to be added at
    // the same place in both lists.
    const QStringList titulos{QStringLiteral("Status"), QStringLiteral("Tipo de Documento"), QStringLiteral("Contrato"),
                              QStringLiteral("Arquivado"), QStringLiteral("Arq. Digitais"), QStringLiteral("Auditado"),
                              QStringLiteral("Aprovado"), QStringLiteral("Filial"), QStringLiteral("Regional")};
    for (int c = 0; c < titulos.size(); ++c) {
        // The lists count from 0 and the cells from 1, hence c + 1: "Status" at index 0 goes to
        // column 1 and "Regional" at index 8 to column 9.
        p->escreve(4, c + 1, titulos[c]);
        estilo(4, c + 1, 0, true);
    }
    int linha = 5;
    for (const TDocArquivo &d : docs) {
        // The values stay variants, so the number of files is passed as an integer while the dates
        // are already text. An audited and approved document gives "Aprovado" in the first column
        // and "Sim" in the seventh.
        const QVariantList valores{TextoDoEstado(EstadoDoDocumento(d)), d.nmTipoDocumento, d.cdContrato, TextoArquivado(d),
                                   d.qtArqDigitais, TextoAuditado(d), TextoAprovado(d), d.nmFilial, d.nmRegional};
        for (int c = 0; c < valores.size(); ++c) {
            p->escreve(linha, c + 1, valores[c]);
            estilo(linha, c + 1, 0, false);
        }
        ++linha;
    }
    // Comes after the last cell is written, so that the widths can take every row into account.
    p->autoAjustarColunas();
    return wb.salvar(arquivo, erro);
}

} // namespace arquivo
