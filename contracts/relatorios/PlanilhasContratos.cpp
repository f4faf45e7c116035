/*
 * Lays out two contract workbooks cell by cell and prepares the data of the first. A competence
 * text is checked by CompetenciaValida, the rows of an open query become LinhaCompetencia values
 * in LinhasDaCompetencia, and PlanilhaCompetencia writes those values without touching the
 * database. PlanilhaServicosFunerarios works the same way from three ready lists. Both sheet
 * builders add a sheet to the caller's workbook, send their cells through escreveCelula, and move
 * a running row counter downwards, so each section's position depends on how many rows came before
 * it.
 */
#include "contracts/relatorios/PlanilhasContratos.h"

#include "core/db/Query.h"
#include "core/office/Exportacao.h"
#include "core/office/Planilha.h"
#include "core/util/Dinheiro.h"
#include "core/util/FormatosBR.h"
#include "core/util/Validadores.h"

#include <QRegularExpression>

namespace contratos {

namespace {

using office::EstiloCelula;

// Every cell of the contract workbooks: Tahoma, aligned left unless told otherwise.
EstiloCelula estiloTahoma(int tamanho = 0, bool negrito = false, int alinhamento = EstiloCelula::Esquerda)
{
    EstiloCelula e;
    e.fonte = QStringLiteral("Tahoma");
    e.tamanhoFonte = tamanho;
    e.negrito = negrito;
    e.alinhamento = alinhamento;
    return e;
}

// Rows and columns count from 1 here. The value goes in first, then the cell receives the index
// that the sheet gives for the style, so a caller passes a complete style for every cell, blank
// ones included, when a coloured band must be continuous.
void escreveCelula(office::Planilha *p, int linha, int coluna, const QVariant &valor, const EstiloCelula &e,
                   bool formula = false)
{
    p->escreve(linha, coluna, valor, formula);
    p->celulaRef(linha, coluna).estilo = p->estiloIndice(e);
}

// A price as the number the cell shows: the exact amount of the column, a number of the spreadsheet.
QVariant preco(const QVariant &v)
{
    // A null price stays null, so a service without that price is told apart from one priced at
    // zero.
    if (v.isNull())
        return QVariant();
    return util::Dinheiro::deVariant(v).paraDouble();
}

} // namespace

bool CompetenciaValida(const QString &competencia)
{
    // The pattern fixes the shape and the date check fixes the month: "1/2024" fails the pattern,
    // while "13/2024" passes it and then fails because 01/13/2024 is not a date. Both tests trim
    // the text, so surrounding spaces are accepted; a caller that uses the text afterwards still
    // has to trim it.
    static const QRegularExpression formato(QStringLiteral("^\\d\\d/\\d{4}$"));
    return formato.match(competencia.trimmed()).hasMatch() &&
           util::ValidaData(QStringLiteral("01/") + competencia.trimmed(), true);
}

QVector<LinhaCompetencia> LinhasDaCompetencia(db::Query &q)
{
    QVector<LinhaCompetencia> out;
    out.reserve(q.recordCount());
    // Field positions are looked up once, before the loop, instead of by name for every cell. The
    // names must match the column aliases of the query in AbreCompetencia.
    const int iEmp = q.fieldIndex(QStringLiteral("nmRazaoSocial")), iReg = q.fieldIndex(QStringLiteral("nmRegional")),
              iFa = q.fieldIndex(QStringLiteral("nmFilialAdministrativa")), iFil = q.fieldIndex(QStringLiteral("nmFilial")),
              iArea = q.fieldIndex(QStringLiteral("nmArea")), iCd = q.fieldIndex(QStringLiteral("cdContrato")),
              iAd = q.fieldIndex(QStringLiteral("dtAdesao")), iDd = q.fieldIndex(QStringLiteral("ddVencimento")),
              iPes = q.fieldIndex(QStringLiteral("nmPessoa")), iDoc = q.fieldIndex(QStringLiteral("cdCPF")),
              iCont = q.fieldIndex(QStringLiteral("Contatos")), iServ = q.fieldIndex(QStringLiteral("dsServico")),
              iPf = q.fieldIndex(QStringLiteral("flPessoaFisica"));
    // A column absent from the query yields empty text. The contract code and the due day do not
    // pass through here, so the query must contain these two fields.
    auto texto = [&](int row, int col) { return col < 0 ? QString() : q.cell(row, col).toString().trimmed(); };
    for (int r = 0; r < q.recordCount(); ++r) {
        LinhaCompetencia l;
        l.empresa = texto(r, iEmp);
        l.regional = texto(r, iReg);
        l.filialAdm = texto(r, iFa);
        l.filial = texto(r, iFil);
        l.area = texto(r, iArea);
        // Kept as the query's own value instead of text, because the totals row counts only
        // numeric cells of this column.
        l.cdContrato = q.cell(r, iCd);
        l.dtAdesao = texto(r, iAd);
        l.ddVencimento = q.cell(r, iDd);
        l.titular = texto(r, iPes);
        // The test groups as (no flag column, or flag true): then the CPF format applies,
        // otherwise the CNPJ one. Both documents arrive in the cdCPF field, so the flag alone
        // tells which punctuation fits.
        l.documento = iPf < 0 || q.cell(r, iPf).toBool() ? formatos::CPF(texto(r, iDoc)) : formatos::CNPJ(texto(r, iDoc));
        l.contatos = texto(r, iCont);
        l.servicos = texto(r, iServ);
        out << l;
    }
    return out;
}

office::Planilha *PlanilhaCompetencia(office::PastaDeTrabalho &pasta, const QString &competencia,
                                      const QVector<LinhaCompetencia> &linhas, const QColor &corDoSistema)
{
    office::Planilha *p = pasta.adicionaPlanilha(QStringLiteral("Contratos"));
    p->setTamanhoPapel(9);
    escreveCelula(p, 1, 1, QStringLiteral("LISTA CONTRATOS COMPETÊNCIA/ MÊS ADESÃO"), estiloTahoma(14, true));
    EstiloCelula sub = estiloTahoma(8, true);
    sub.italico = true;
    escreveCelula(p, 2, 1, QStringLiteral("Competência: ") + competencia, sub);

    const QStringList cabecalho{QStringLiteral("Empresa"), QStringLiteral("Regional"), QStringLiteral("Filial Administrativa"),
                                QStringLiteral("Filial"), QStringLiteral("Área"), QStringLiteral("Contrato"),
                                QStringLiteral("Adesão"), QStringLiteral("Dia Vencimento"), QStringLiteral("Titular"),
                                QStringLiteral("CPF/CNPJ"), QStringLiteral("Contatos"), QStringLiteral("Serviços")};
    EstiloCelula cab = estiloTahoma(10, true);
    cab.corFonte = Qt::white;
    cab.fundo = corDoSistema;
    for (int c = 0; c < cabecalho.size(); ++c)
        escreveCelula(p, 5, c + 1, cabecalho[c], cab);

    // Odd rows white, even rows light grey; the adhesion date is a text cell so it stays as written.
    EstiloCelula par = estiloTahoma(9), impar = estiloTahoma(9);
    impar.fundo = Qt::white;
    par.fundo = office::corDoWindows(14408151);
    int linha = 6;
    for (const LinhaCompetencia &l : linhas) {
        // Shading follows the sheet row, not the position in the list: the first contract sits on
        // row 6 and is therefore grey, the second on row 7 is white.
        const EstiloCelula &e = linha % 2 == 1 ? impar : par;
        EstiloCelula texto = e;
        texto.formato = QStringLiteral("@");
        // The order here must match the headings in cabecalho, twelve in both. Index 6 is the
        // adhesion date, the one cell given the text format, so moving a column means changing
        // that index, the F in the COUNT formula and the loop limits too.
        const QVariant valores[] = {l.empresa, l.regional, l.filialAdm, l.filial, l.area, l.cdContrato, l.dtAdesao,
                                    l.ddVencimento, l.titular, l.documento, l.contatos, l.servicos};
        for (int c = 0; c < 12; ++c)
            escreveCelula(p, linha, c + 1, valores[c], c == 6 ? texto : e);
        ++linha;
    }

    EstiloCelula rodape = estiloTahoma(10, true);
    rodape.corFonte = Qt::white;
    rodape.fundo = corDoSistema;
    escreveCelula(p, linha, 1, QStringLiteral("TOTAIS"), rodape);
    // At this point linha is the first free row. With three contracts on rows 6 to 8 the totals go
    // on row 9 and the formula is =COUNT(F5:F8). The range starts at the heading, which COUNT
    // ignores as text, so an empty list still gives a valid range, F5:F5, and the result 0. The
    // remaining columns get a space only to carry the coloured band to column 12.
    for (int c = 2; c <= 12; ++c) {
        if (c == 10)
            escreveCelula(p, linha, c, QStringLiteral("=COUNT(F5:F%1)").arg(linha - 1), rodape, true);
        else
            escreveCelula(p, linha, c, QStringLiteral(" "), rodape);
    }
    // Comes after the last write so that the widths can take in the headings, the rows and the
    // totals.
    p->autoAjustarColunas();
    return p;
}

office::Planilha *PlanilhaServicosFunerarios(office::PastaDeTrabalho &pasta, const QStringList &empresasEscolhidas,
                                             const QVector<ServicoFunerario> &unicos,
                                             const QVector<ServicoFunerario> &semEmpresa,
                                             const QVector<ServicoFunerario> &repetidos)
{
    office::Planilha *p = pasta.adicionaPlanilha(QStringLiteral("Serviços Funerários Ativos"));
    p->setTamanhoPapel(9);
    p->setLarguraColuna(1, 10);
    p->setLarguraColuna(2, 68);
    for (int c = 3; c <= 5; ++c)
        p->setLarguraColuna(c, 18);
    // These columns hold the company names of the repeated services, one name per column from
    // column 6. A service with more than six companies continues past column 11, where no width is
    // set.
    for (int c = 6; c <= 11; ++c)
        p->setLarguraColuna(c, 40);

    const EstiloCelula normal = estiloTahoma(), direita = estiloTahoma(0, false, EstiloCelula::Direita);
    const EstiloCelula negrito10 = estiloTahoma(10, true), negrito10Dir = estiloTahoma(10, true, EstiloCelula::Direita);
    const EstiloCelula titulo14 = estiloTahoma(14, true);
    escreveCelula(p, 1, 1, QStringLiteral("Relatório de Serviços Funerários Ativos"), titulo14);
    escreveCelula(p, 2, 4,
                  QStringLiteral("Empresas:  ") +
                      (empresasEscolhidas.isEmpty() ? QStringLiteral("Todas as Empresas")
                                                    : empresasEscolhidas.join(QStringLiteral(", "))),
                  negrito10);

    auto cabecalho = [&](int linha, bool comEmpresas) {
        escreveCelula(p, linha, 2, QStringLiteral("Serviço"), negrito10);
        escreveCelula(p, linha, 3, QStringLiteral("Valor Antigo (R$)"), negrito10Dir);
        escreveCelula(p, linha, 4, QStringLiteral("Valor Atual (R$)"), negrito10Dir);
        escreveCelula(p, linha, 5, QStringLiteral("Valor Novo (R$)"), negrito10Dir);
        if (comEmpresas)
            escreveCelula(p, linha, 6, QStringLiteral("Empresas"), negrito10);
    };
    auto servico = [&](int linha, const ServicoFunerario &s) {
        escreveCelula(p, linha, 2, s.servico.trimmed(), normal);
        escreveCelula(p, linha, 3, preco(s.vlAntigo), direita);
        escreveCelula(p, linha, 4, preco(s.vlAtual), direita);
        escreveCelula(p, linha, 5, preco(s.vlNovo), direita);
    };
    // Leaves one blank row, writes the total, and moves linha past another blank row. Called with
    // linha 20, it writes on row 21 and the next section title lands on row 23.
    auto totalGeral = [&](int &linha, int quantidade) {
        escreveCelula(p, linha + 1, 1, QStringLiteral("Total Geral:"), estiloTahoma(0, true));
        escreveCelula(p, linha + 1, 3, quantidade, estiloTahoma(0, true, EstiloCelula::Direita));
        linha += 3;
    };

    // Services of a single company link, one block per company.
    int linha = 4, doBloco = 0;
    for (int i = 0; i < unicos.size(); ++i) {
        const QString empresa = unicos[i].empresa.trimmed();
        // A block opens when the company name differs from the previous entry's, so the list must
        // arrive ordered by company; an unordered list would split one company into several
        // blocks. With two services in the first company, its title is on row 4, the headings on
        // 5, the services on 6 and 7, the total on 8, and the next block starts on row 10.
        if (i == 0 || empresa != unicos[i - 1].empresa.trimmed()) {
            escreveCelula(p, linha, 1, QStringLiteral("Empresa: ") + empresa, estiloTahoma(11, true));
            cabecalho(linha + 1, false);
            linha += 2;
            doBloco = 0;
        }
        servico(linha++, unicos[i]);
        ++doBloco;
        // Looking one entry ahead closes the block on its last service. The size test comes first,
        // which keeps the index within the list on the final entry.
        if (i + 1 == unicos.size() || unicos[i + 1].empresa.trimmed() != empresa) {
            escreveCelula(p, linha, 2, QStringLiteral("Total da Empresa:"), negrito10);
            escreveCelula(p, linha, 3, doBloco, negrito10Dir);
            linha += 2;
        }
    }
    totalGeral(linha, unicos.size());

    escreveCelula(p, linha, 1, QStringLiteral("Serviços Sem Empresas"), titulo14);
    // A blank row separates the section title from its headings. An empty list still shows title,
    // headings and a total of 0.
    linha += 2;
    cabecalho(linha++, false);
    for (const ServicoFunerario &s : semEmpresa)
        servico(linha++, s);
    totalGeral(linha, semEmpresa.size());

    escreveCelula(p, linha, 1, QStringLiteral("Serviços Repetido por Empresas"), titulo14);
    linha += 2;
    cabecalho(linha++, true);
    for (const ServicoFunerario &s : repetidos) {
        servico(linha, s);
        // The heading "Empresas" stands only over column 6; the further names spread to the right
        // on the same row, so each entry takes exactly one row.
        for (int k = 0; k < s.empresasDoServico.size(); ++k)
            escreveCelula(p, linha, 6 + k, s.empresasDoServico[k].trimmed(), normal);
        ++linha;
    }
    totalGeral(linha, repetidos.size());
    return p;
}

} // namespace contratos
