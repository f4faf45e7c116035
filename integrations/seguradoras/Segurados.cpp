/*
 * Selects the insured people for the MAG and MAPFRE reports and lays the rows out as worksheets.
 * For MAG, ExecutaMAG drives the whole path: AbreMAG binds the filter to the text of SqlMAG,
 * PlanilhaMAG spreads the rows over three sheets by coverage type, and the contracts of that same
 * selection can then be marked as printed. For MAPFRE the steps are separate calls: LePeriodo
 * checks the typed dates, AbreMAPFRE opens the query and PlanilhaMAPFRE fills one sheet. The query
 * object is the shared state, so a sheet writer needs it already open on the matching selection.
 * One SQL condition on :usuario limits the region and branch lists and both selections to visible
 * branches.
 */
#include "integrations/seguradoras/Segurados.h"

#include "core/AcaoDetalhe.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/office/Planilha.h"

#include <QRegularExpression>
#include <QSet>

namespace seguradoras {

namespace {

// Branches the user sees: his own and those of his visibility list.
const QString kFilialVisivel = QStringLiteral(
    "(C.idFilial in (select VF.idFilial from segVisibilidadeFilial VF where VF.idUsuario = :usuario)"
    " or C.idFilial = (select U.idFilial from segUsuario U where U.idPessoa = :usuario))");

// The conditions every block of the MAG selection shares, on contract C, branch F and service S.
QString comunsMAG(bool locaisEServicos)
{
    // Region, branch and service are optional here because block B passes false: its deceased
    // holders are reported whatever place or service the user picked. Zero for :reg or :fil and an
    // empty :servs array each mean no restriction.
    QString s;
    if (locaisEServicos)
        s += QStringLiteral(" and (cast(:reg as integer) = 0 or F.idRegional = :reg)"
                            " and (cast(:fil as integer) = 0 or C.idFilial = :fil)"
                            " and (cardinality(cast(:servs as integer[])) = 0 or S.idServico = any (cast(:servs as integer[])))");
    // With :impressos false, contracts already marked for the competence are left out; :comp must
    // therefore be the same "MM/yyyy" text that MarcaImpressos records. A null status counts as 0
    // and passes, and a null :contrato accepts every contract code. Coverage types 1, 3 and 5 are
    // the ones PlanilhaMAG has a sheet for, so a new type has to be added in both places.
    s += QStringLiteral(
        " and (cast(:impressos as boolean) or not exists (select 1 from cntContratoImpressoG36 I"
        "      where I.idContrato = C.idContrato and I.cdCompetencia = :comp))"
        " and coalesce(C.idStatus, 0) not in (3, 7, 8) and coalesce(C.idStatusAdimplenciaComercial, 0) <> 22"
        " and (cast(:contrato as integer) is null or C.cdContrato = :contrato)"
        " and not coalesce(C.flMapfre, false) and not coalesce(C.flNaoExibeNoRelatorioG36, false)"
        " and V.qtVencidas < 3 and CB.idTipoCobertura in (1, 3, 5) and ") +
         kFilialVisivel;
    return s;
}

// The service group of the report type.
const QString kGrupoDoTipo = QStringLiteral(
    " and (case when cast(:empresa as boolean) then S.idVevevServico = 7 else S.idVevevServico is distinct from 7 end)");

} // namespace

QString SqlRegionaisVisiveis()
{
    // tbgFilial takes the alias C because the shared visibility condition names C.idFilial;
    // another alias would break the SQL. A region is listed only when at least one of its branches
    // is visible to :usuario.
    return QStringLiteral("select R.idRegional, R.nmRegional from tbgRegional R where not R.flDesativada"
                          " and exists (select 1 from tbgFilial C where C.idRegional = R.idRegional and ") +
           kFilialVisivel + QStringLiteral(") order by R.nmRegional");
}

QString SqlFiliaisVisiveis()
{
    // A :reg of 0 lists the visible branches of all regions. The alias C is again required by the
    // visibility condition.
    return QStringLiteral("select C.idFilial, C.nmFilial from tbgFilial C where (cast(:reg as integer) = 0 or C.idRegional = :reg)"
                          " and ") +
           kFilialVisivel + QStringLiteral(" order by C.nmFilial");
}

QString SqlServicosMAG()
{
    // A service must have at least one coverage to be offered, since the MAG selection joins
    // coverages and would give no row for it. "is distinct from" keeps services whose
    // idVevevServico is null in the non-company list, where a plain <> would drop them. The split
    // has to stay equal to kGrupoDoTipo, or the user could pick services the report then filters
    // out.
    return QStringLiteral("select S.idServico, S.dsServico from cntServico S where S.flSeguro and S.flAtivo"
                          " and S.idServico in (select distinct SC.idServico from cntServicoCobertura SC)"
                          " and (case when cast(:empresa as boolean) then S.idVevevServico = 7"
                          "      else S.idVevevServico is distinct from 7 end) order by S.dsServico");
}

QString SqlServicosMAPFRE()
{
    return QStringLiteral("select S.idServico, S.dsServico from cntServico S where S.flRemicao order by S.dsServico");
}

QString TextoCompetencia(const QDate &competencia) { return competencia.toString(QStringLiteral("MM/yyyy")); }

QDate DataCompetencia(const QString &texto)
{
    // Both month digits are required: "03/2024" gives 1 March 2024, while "3/2024" and "13/2024"
    // give an invalid date, as do years outside 1900 to 2100. The result is the first day of the
    // month, which AbreMAG relies on for its date range.
    static const QRegularExpression re(QStringLiteral("^(0[1-9]|1[0-2])/([0-9]{4})$"));
    const auto m = re.match(texto.trimmed());
    if (!m.hasMatch() || m.captured(2).toInt() < 1900 || m.captured(2).toInt() > 2100)
        return {};
    return QDate(m.captured(2).toInt(), m.captured(1).toInt(), 1);
}

std::optional<int> CodigoContrato(const QString &texto)
{
    // Nine digits at most keep the number within an int (999999999 is below 2147483647), so toInt
    // cannot overflow. Empty text, signs and letters give no value; "00012" gives 12.
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,9}$"));
    if (!re.match(texto.trimmed()).hasMatch())
        return std::nullopt;
    return texto.trimmed().toInt();
}

// Builds the selection from shared fragments whose placeholders each block fills with its own
// source of name, birth date, document and adhesion date. In block A, a service with person rows
// on the contract takes those persons; one without them takes all insured persons for the company
// report, otherwise only the one with the lowest key (of 12, 15 and 20, only 12). The premium
// comes from the age band containing the age at adhesion, through a left join, so a person outside
// all bands still appears, with a null premium.
QString SqlMAG()
{
    // The age is computed once per row (the fence keeps it from being repeated in the band's condition).
    const QString premio = QStringLiteral(
        " cross join lateral (select fnCalculaIdade(%1, %2) as qtIdade offset 0) AG"
        " left join cntPremioCobertura PR on PR.idCobertura = CB.idCobertura"
        "  and AG.qtIdade between PR.idadeInicio and PR.idadeFim");
    // The three blocks are joined by union, so they need the same columns in the same order;
    // keeping the list in one template ensures that. PlanilhaMAG and ContratosDaSelecao find these
    // columns by name, so renaming an alias here means changing them too.
    const QString colunas = QStringLiteral(
        "select F.nmFilial, %1 as nmPessoa, %2 as dtNascimento, %3 as cdCpfCnpj, S.dsServico, CB.vlCapital, CB.nmCobertura,"
        " CB.nmServicoMongeral, AG.qtIdade as qtIdadeFuncao, PR.vlPremio, PR.idadeInicio, PR.idadeFim,"
        " CB.idTipoCobertura, %4 as dtAdesao, C.cdContrato, C.idContrato");
    // Inner joins: a service yields one row for each of its coverages, and a service without
    // coverage yields none. A person can therefore appear several times, on different sheets.
    const QString cobertura = QStringLiteral(
        " join cntServicoCobertura SCB on SCB.idServico = S.idServico"
        " join cntCobertura CB on CB.idCobertura = SCB.idCobertura");
    // V and F are used by the conditions of comunsMAG, so every block has to include this
    // fragment. A contract without a row in vwFaturasVencidas falls out through the inner join.
    const QString contrato = QStringLiteral(
        " join vwFaturasVencidas V on V.idContrato = C.idContrato"
        " join tbgFilial F on F.idFilial = C.idFilial");

    // A: insured persons, person-bound services and contract-level ones ("Padrão": the lowest person).
    const QString blocoA =
        QStringLiteral(
            "with P as ("
            " select SCl.idContrato, SCl.idServico, SCl.idPessoa"
            "   from cntServicoCliente SCl join cntServico S on S.idServico = SCl.idServico where S.flSeguro"
            " union all"
            " select x.idContrato, x.idServico, x.idPessoa from ("
            "   select SC.idContrato, SC.idServico, A.idPessoa,"
            "          row_number() over (partition by SC.idContrato, SC.idServico order by A.idPessoa) as n"
            "     from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico"
            "     join vwPessoaAsseguradaG36 A on A.idContrato = SC.idContrato"
            "    where S.flSeguro and not exists (select 1 from cntServicoCliente SCl"
            "          where SCl.idContrato = SC.idContrato and SCl.idServico = SC.idServico)) x"
            "  where cast(:empresa as boolean) or x.n = 1) ") +
        colunas.arg(QStringLiteral("A.nmPessoa"), QStringLiteral("A.dtNascimento"), QStringLiteral("A.cdCpfCnpj"),
                    QStringLiteral("SC.dtAdesao")) +
        QStringLiteral(" from P join vwPessoaAsseguradaG36 A on A.idPessoa = P.idPessoa and A.idContrato = P.idContrato"
                       " join cntContrato C on C.idContrato = P.idContrato"
                       " join cntServicoContrato SC on SC.idContrato = P.idContrato and SC.idServico = P.idServico"
                       " join cntServico S on S.idServico = P.idServico") +
        contrato + cobertura + premio.arg(QStringLiteral("A.dtNascimento"), QStringLiteral("SC.dtAdesao")) +
        QStringLiteral(" where SC.dtAdesao < :dtfim") + kGrupoDoTipo + comunsMAG(true);

    // B: holders who died in the month before their substitution was recorded, reported once, as
    // themselves, with every coverage of the service of their funeral order.
    const QString blocoB =
        colunas.arg(QStringLiteral("PJ.nmPessoa"), QStringLiteral("PF.dtNascimento"), QStringLiteral("PJ.cdCpfCnpj"),
                    QStringLiteral("O.dtAdesaoServico")) +
        QStringLiteral(" from cntHistoricoSubstituicao HS"
                       " join cntContrato C on C.idContrato = HS.idContrato"
                       " join tbgPessoaFisica PF on PF.idPessoa = HS.idTitularAntigo"
                       " join vwPessoaFisicaJuridica PJ on PJ.idPessoa = HS.idTitularAntigo"
                       " join funOS O on O.idContrato = C.idContrato and not O.flOSDeMembro"
                       "  and O.dtAdesaoServico < PF.dtFalecimento"
                       " join cntServico S on S.idServico = O.idServico") +
        contrato + cobertura + premio.arg(QStringLiteral("PF.dtNascimento"), QStringLiteral("O.dtAdesaoServico")) +
        QStringLiteral(" where PF.dtFalecimento >= :d0 and PF.dtFalecimento < :dtfim and PF.dtFalecimento < HS.dtSubstituicao") +
        kGrupoDoTipo + comunsMAG(false);

    // C ("Empresa"): dependants removed in the month, with the company services of the contract.
    const QString blocoC =
        colunas.arg(QStringLiteral("VP.nmPessoa"), QStringLiteral("VP.dtNascimento"), QStringLiteral("VP.cdCPF"),
                    QStringLiteral("SC.dtAdesao")) +
        QStringLiteral(" from cntDependenteRemovidoSeguradoG36 DR"
                       " join cntContrato C on C.idContrato = DR.idContrato"
                       " join vwPessoa VP on VP.idPessoa = DR.idPessoa"
                       " join cntServicoContrato SC on SC.idContrato = C.idContrato"
                       " join cntServico S on S.idServico = SC.idServico and S.flSeguro and S.idVevevServico = 7") +
        contrato + cobertura + premio.arg(QStringLiteral("VP.dtNascimento"), QStringLiteral("SC.dtAdesao")) +
        QStringLiteral(" where cast(:empresa as boolean) and DR.dtCompetencia >= :d0 and DR.dtCompetencia < :dtfim"
                       " and SC.dtAdesao < :dtfim") +
        comunsMAG(true);

    // Plain union, not union all, so a row that comes out identical from two blocks is reported
    // once. Block C needs no kGrupoDoTipo: its join already fixes the company group, and its
    // :empresa condition empties it for the other report type. The ordering uses output column
    // names because it applies to the whole union.
    return blocoA + QStringLiteral(" union ") + blocoB + QStringLiteral(" union ") + blocoC +
           QStringLiteral(" order by nmPessoa, nmCobertura, cdContrato");
}

void AbreMAG(db::Query &q, const FiltroMAG &f)
{
    // The same query object may have served another selection, so it is closed and its parameters
    // cleared before the new values are bound.
    q.close();
    q.setSQL(SqlMAG());
    q.clearParams();
    q.setModoRelatorio(true);
    // The competence must be the first day of a month: it is used unchanged as :d0, and :dtfim is
    // one month later and excluded. For 01/03/2024 the range runs from 1 March up to, but not
    // including, 1 April. Parameters used by several blocks are bound once by name, and a missing
    // contract code is bound as null, which the SQL reads as any contract.
    q.bind(QStringLiteral("empresa"), f.empresa)
        .bind(QStringLiteral("d0"), f.competencia)
        .bind(QStringLiteral("dtfim"), f.competencia.addMonths(1))
        .bind(QStringLiteral("comp"), TextoCompetencia(f.competencia))
        .bind(QStringLiteral("reg"), f.idRegional)
        .bind(QStringLiteral("fil"), f.idFilial)
        .bind(QStringLiteral("servs"), db::ArrayDeChaves(f.servicos))
        .bind(QStringLiteral("impressos"), f.incluirImpressos)
        .bind(QStringLiteral("contrato"), f.cdContrato ? QVariant(*f.cdContrato) : QVariant())
        .bind(QStringLiteral("usuario"), f.idUsuario);
    q.open();
}

QList<int> ContratosDaSelecao(db::Query &q)
{
    // A contract has one row per person and coverage, so its key repeats; the set filters the
    // repeats while the list keeps the order of first appearance. Keys 7, 7, 9, 7 give 7, 9. The
    // rows are read from the open query without running it again.
    QList<int> out;
    QSet<int> vistos;
    const int col = q.fieldIndex(QStringLiteral("idContrato"));
    for (int r = 0; r < q.recordCount(); ++r) {
        const int id = q.cell(r, col).toInt();
        if (!vistos.contains(id)) {
            vistos.insert(id);
            out << id;
        }
    }
    return out;
}

int MarcaImpressos(const QList<int> &idContratos, const QString &competencia)
{
    // An empty selection returns before the server is called, so a report without rows marks
    // nothing.
    if (idContratos.isEmpty())
        return 0;
    // The competence must come from TextoCompetencia, because the next MAG selection compares this
    // recorded text with its own :comp. The number of marked contracts comes back through the
    // in-out parameter qtMarcados and reads as 0 if it is absent from the result.
    const QVariantMap r = TAcao::Proc(QStringLiteral("SPIcntContratoImpressoG36"),
                                      {{QStringLiteral("idContratos"), db::ArrayDeChaves(idContratos)},
                                       {QStringLiteral("cdCompetencia"), competencia},
                                       {QStringLiteral("qtMarcados"), QVariant(), db::ParamDir::InOut},
                                       {QStringLiteral("Retorno"), QVariant(), db::ParamDir::InOut}});
    return r.value(QStringLiteral("qtMarcados")).toInt();
}

namespace {

// One column of a MAG sheet: header, initial width, the field written and how.
enum class Tipo { Texto, Data, Inteiro, Dinheiro, Vazio, Rotulo };
// An empty campo means no single field feeds the column: Vazio leaves the cell blank but styled,
// and Rotulo composes its text from several fields. Any other campo must also be in the name list
// of PlanilhaMAG, which looks up the field positions.
struct ColunaMAG {
    const char *cabecalho;
    double largura;
    const char *campo;
    Tipo tipo;
};

// Gives the columns of sheet 0, 1 or 2 in order, list index 0 being sheet column 1; the company
// report uses the same three columns on all sheets. In the other layouts index 10 must stay an
// empty column right after the premium heading at index 9, because PlanilhaMAG writes the premium
// total there. The lists are static, so the returned reference stays valid.
const QList<ColunaMAG> &layoutMAG(int folha, bool empresa)
{
    static const QList<ColunaMAG> emp = {{"NOME", 40, "nmPessoa", Tipo::Texto},
                                         {"DATA DE NASCIMENTO", 25, "dtNascimento", Tipo::Data},
                                         {"CPF", 20, "cdCpfCnpj", Tipo::Texto}};
    static const QList<ColunaMAG> vg = {
        {"NOME", 40, "nmPessoa", Tipo::Texto}, {"DATA DE NASCIMENTO", 25, "dtNascimento", Tipo::Data},
        {"DATA DE INÍCIO NO PLANO", 25, "dtAdesao", Tipo::Data}, {"CPF", 20, "cdCpfCnpj", Tipo::Texto},
        {"PLANO", 40, "dsServico", Tipo::Texto}, {"IDADE NA ADESÃO", 20, "qtIdadeFuncao", Tipo::Inteiro},
        {"CAPITAL MORTE", 18, "vlCapital", Tipo::Dinheiro}, {"PRÊMIO", 15, "vlPremio", Tipo::Dinheiro},
        {"", 8, "", Tipo::Vazio}, {"PRÊMIO VG", 15, "", Tipo::Vazio}, {"", 18, "", Tipo::Vazio}, {"", 8, "", Tipo::Vazio},
        {"CS MORTE", 15, "vlCapital", Tipo::Dinheiro}, {"PLANO MONGERAL AEGON", 15, "", Tipo::Rotulo},
        {"PRÊMIO", 15, "vlPremio", Tipo::Dinheiro}};
    static const QList<ColunaMAG> rem = {
        {"NOME", 40, "nmPessoa", Tipo::Texto}, {"DATA DE NASCIMENTO", 25, "dtNascimento", Tipo::Data},
        {"DATA DE INÍCIO NO PLANO", 20, "dtAdesao", Tipo::Data}, {"CPF", 20, "cdCpfCnpj", Tipo::Texto},
        {"CAPITAL REMISSIVO", 25, "vlCapital", Tipo::Dinheiro}, {"PLANO", 40, "dsServico", Tipo::Texto},
        {"IDADE NA ADESÃO", 20, "qtIdadeFuncao", Tipo::Inteiro}, {"PRÊMIO", 15, "vlPremio", Tipo::Dinheiro},
        {"", 8, "", Tipo::Vazio}, {"PRÊMIO REMISSIVO", 25, "", Tipo::Vazio}, {"", 15, "", Tipo::Vazio}, {"", 8, "", Tipo::Vazio},
        {"PLANO MONGERAL AEGON", 40, "", Tipo::Rotulo}, {"TAXA", 15, "vlPremio", Tipo::Dinheiro}};
    static const QList<ColunaMAG> fun = {
        {"NOME", 40, "nmPessoa", Tipo::Texto}, {"DATA DE NASCIMENTO", 25, "dtNascimento", Tipo::Data},
        {"DATA DE INÍCIO NO PLANO", 20, "dtAdesao", Tipo::Data}, {"CPF", 20, "cdCpfCnpj", Tipo::Texto},
        {"PLANO", 40, "dsServico", Tipo::Texto}, {"IDADE NA ADESÃO", 20, "qtIdadeFuncao", Tipo::Inteiro},
        {"CAPITAL FUNERAL", 25, "vlCapital", Tipo::Dinheiro}, {"PRÊMIO", 15, "vlPremio", Tipo::Dinheiro},
        {"", 8, "", Tipo::Vazio}, {"PRÊMIO FUNERAL", 15, "", Tipo::Vazio}, {"", 15, "", Tipo::Vazio}, {"", 8, "", Tipo::Vazio},
        {"PLANO MONGERAL AEGON", 15, "", Tipo::Rotulo}, {"TAXA", 15, "vlPremio", Tipo::Dinheiro}};
    if (empresa)
        return emp;
    return folha == 0 ? vg : folha == 1 ? rem : fun;
}

// The currency sign is quoted inside the format so that the spreadsheet shows it as literal text,
// while the cell keeps a number that can be summed.
const QString kFormatoDinheiro = QStringLiteral("\"R$ \"#,##0.00");

// Turns a decimal value into whole cents from its text, so that sums stay exact. Missing decimals
// are padded and extra ones cut, not rounded: "12.5" gives 1250 and "3.999" gives 399. The sign is
// taken from the text because "-0" converts to plain 0: "-0.75" would otherwise come out as 75 and
// not -75. Null gives 0.
qint64 centavosDoPremio(const QVariant &v)
{
    if (v.isNull())
        return 0;
    const QString s = v.toString();
    const qsizetype ponto = s.indexOf(QLatin1Char('.'));
    const bool neg = s.startsWith(QLatin1Char('-'));
    const QString inteiro = ponto < 0 ? s : s.left(ponto);
    const QString dec = ponto < 0 ? QString() : s.mid(ponto + 1).leftJustified(2, QLatin1Char('0')).left(2);
    const qint64 c = qAbs(inteiro.toLongLong()) * 100 + dec.toLongLong();
    return neg ? -c : c;
}

} // namespace

void PlanilhaMAG(office::PastaDeTrabalho &pasta, db::Query &q, bool empresa, const QDate &competencia)
{
    const char *nomes[] = {"VG", "Remissivo", "Funeral"};
    office::Planilha *folhas[3];
    // Next free row of each sheet. Row 1 holds the billing period and row 2 the headings, so data
    // starts at row 3.
    int proxima[3] = {3, 3, 3};
    qint64 soma[3] = {0, 0, 0};
    // Styles are obtained from each sheet separately, so their indices are kept per sheet and used
    // only with the sheet that gave them.
    int estTexto[3], estNegrito[3], estDireita[3], estDinheiro[3], estNegritoDireita[3];
    for (int i = 0; i < 3; ++i) {
        office::Planilha *p = folhas[i] = pasta.adicionaPlanilha(QString::fromUtf8(nomes[i]));
        if (i == 0)
            p->setTamanhoPapel(9);
        // Each style starts as a copy of an earlier one and changes one property, so a change to
        // the base, such as the font, reaches all five.
        office::EstiloCelula e;
        e.fonte = QStringLiteral("Tahoma");
        e.alinhamento = office::EstiloCelula::Esquerda;
        estTexto[i] = p->estiloIndice(e);
        office::EstiloCelula d = e;
        d.alinhamento = office::EstiloCelula::Direita;
        estDireita[i] = p->estiloIndice(d);
        office::EstiloCelula m = d;
        m.formato = kFormatoDinheiro;
        estDinheiro[i] = p->estiloIndice(m);
        office::EstiloCelula b = e;
        b.negrito = true;
        estNegrito[i] = p->estiloIndice(b);
        office::EstiloCelula bd = d;
        bd.negrito = true;
        estNegritoDireita[i] = p->estiloIndice(bd);
        const auto &layout = layoutMAG(i, empresa);
        for (int c = 0; c < layout.size(); ++c) {
            p->setLarguraColuna(c + 1, layout[c].largura);
            auto &cel = p->celulaRef(2, c + 1);
            // Reserves the heading cell of column 11 for the premium total with a numeric zero;
            // the real sum replaces it after the rows are written. The company layout has no such
            // column.
            if (!empresa && c == 10)
                cel.valor = 0.0;
            else if (*layout[c].cabecalho)
                cel.valor = QString::fromUtf8(layout[c].cabecalho);
            const bool direita = !empresa && (layout[c].tipo == Tipo::Inteiro || layout[c].tipo == Tipo::Dinheiro || c == 10);
            cel.estilo = direita ? estNegritoDireita[i] : estNegrito[i];
        }
        auto &a1 = p->celulaRef(1, 1);
        a1.valor = QStringLiteral("VIGÊNCIA DE FATURAMENTO");
        a1.estilo = estNegrito[i];
        auto &b1 = p->celulaRef(1, 2);
        b1.valor = competencia;
        b1.estilo = estNegrito[i];
    }

    // Field positions are looked up once before the row loop, so the cells can be read by index.
    const int cTipo = q.fieldIndex(QStringLiteral("idTipoCobertura"));
    QHash<QString, int> campos;
    for (const char *c : {"nmPessoa", "dtNascimento", "dtAdesao", "cdCpfCnpj", "dsServico", "qtIdadeFuncao", "vlCapital",
                          "vlPremio", "nmServicoMongeral", "idadeInicio", "idadeFim"})
        campos.insert(QString::fromLatin1(c), q.fieldIndex(QString::fromLatin1(c)));
    for (int r = 0; r < q.recordCount(); ++r) {
        const int tipo = q.cell(r, cTipo).toInt();
        // Coverage type 1 goes to the first sheet, 3 to the second and 5 to the third. The
        // selection already limits the types to these, so the skip below matters only if the SQL
        // changes without this line.
        const int i = tipo == 1 ? 0 : tipo == 3 ? 1 : tipo == 5 ? 2 : -1;
        if (i < 0)
            continue;
        office::Planilha *p = folhas[i];
        // The counter advances only for the sheet that receives the row, so each sheet fills
        // without gaps although the types come mixed in the selection.
        const int linha = proxima[i]++;
        const auto &layout = layoutMAG(i, empresa);
        const QVariant premio = q.cell(r, campos.value(QStringLiteral("vlPremio")));
        for (int c = 0; c < layout.size(); ++c) {
            const ColunaMAG &col = layout[c];
            auto &cel = p->celulaRef(linha, c + 1);
            cel.estilo = estTexto[i];
            // A column without a field gets a null value, so fieldless columns never read a cell
            // here.
            const QVariant v = *col.campo ? q.cell(r, campos.value(QString::fromLatin1(col.campo))) : QVariant();
            switch (col.tipo) {
            case Tipo::Texto: cel.valor = v.toString().trimmed(); break;
            // A null date leaves the cell blank.
            case Tipo::Data: if (!v.isNull()) cel.valor = v.toDate(); break;
            case Tipo::Inteiro:
                if (!v.isNull()) cel.valor = v.toInt();
                cel.estilo = estDireita[i];
                break;
            case Tipo::Dinheiro:
                // Goes through cents like the total, so the shown values and their sum agree. A
                // null amount therefore shows as zero, unlike null dates and ages, which stay
                // blank.
                cel.valor = double(centavosDoPremio(v)) / 100.0;
                cel.estilo = estDinheiro[i];
                break;
            // Joins the insurer's service name with the age band, for example "X - 18 a 60 anos".
            // When no band matched the age, the limits are left out and the fixed words remain.
            case Tipo::Rotulo: {
                const QVariant ini = q.cell(r, campos.value(QStringLiteral("idadeInicio")));
                const QVariant fim = q.cell(r, campos.value(QStringLiteral("idadeFim")));
                cel.valor = q.cell(r, campos.value(QStringLiteral("nmServicoMongeral"))).toString().trimmed() +
                            QStringLiteral(" - ") + (ini.isNull() ? QString() : ini.toString()) + QStringLiteral(" a ") +
                            (fim.isNull() ? QString() : fim.toString()) + QStringLiteral(" anos");
                break;
            }
            case Tipo::Vazio: break;
            }
        }
        // Added once per row, outside the column loop, because these layouts write vlPremio in two
        // columns and summing there would double the total. Adding whole cents avoids drift from
        // binary fractions.
        if (!empresa)
            soma[i] += centavosDoPremio(premio);
    }
    for (int i = 0; i < 3; ++i) {
        // Columns are fitted only now that all rows are in. The total then replaces the zero in
        // row 2, keeping the style set with the headings.
        folhas[i]->autoAjustarColunas();
        if (!empresa)
            folhas[i]->celulaRef(2, 11).valor = double(soma[i]) / 100.0;
    }
}

ResultadoMAG ExecutaMAG(db::Query &q, const FiltroMAG &f, bool marcar,
                        const std::function<void(office::PastaDeTrabalho &)> &abre,
                        const std::function<void(const QString &)> &etapa,
                        const std::function<void(db::Query &)> &aberta)
{
    // The order matters: the printed mark comes last, so if the selection, the sheet or its
    // opening throws, the contracts stay unmarked and appear again in the next run. etapa and
    // aberta may be empty, but abre is called unconditionally and must be set.
    ResultadoMAG r;
    if (etapa)
        etapa(QStringLiteral("Selecionando contratos... (Etapa 1 de 2)"));
    // The query stays open until the end, since both the sheet and the marking read its rows; the
    // aberta callback must leave that selection in place.
    AbreMAG(q, f);
    if (aberta)
        aberta(q);
    r.linhas = q.recordCount();
    if (etapa)
        etapa(QStringLiteral("Gerando planilha... (Etapa 2 de 2)"));
    // The workbook is local to this call, so abre has to finish with it, for example by saving it,
    // before returning.
    office::PastaDeTrabalho pasta;
    PlanilhaMAG(pasta, q, f.empresa, f.competencia);
    abre(pasta);
    if (marcar) {
        if (etapa)
            etapa(QStringLiteral("Marcando como impresso..."));
        // Takes the contracts from the rows already written to the sheet and not from a new
        // selection, so a contract that entered the database meanwhile is not marked without
        // having been reported.
        r.marcados = MarcaImpressos(ContratosDaSelecao(q), TextoCompetencia(f.competencia));
    }
    return r;
}

// ---- MAPFRE

PeriodoDigitado LePeriodo(const QString &inicio, const QString &fim, bool falecimentoNoPeriodo)
{
    PeriodoDigitado p;
    // An untouched input mask such as "__/__/____" counts as empty. The text is copied first
    // because remove changes the string in place.
    auto vazia = [](const QString &t) { return QString(t).remove(QLatin1Char('/')).remove(QLatin1Char('_')).trimmed().isEmpty(); };
    // An impossible day such as 31/02/2024, or a year outside 1900 to 2100, comes back as an
    // invalid date, which the checks below turn into a message.
    auto data = [](const QString &t) {
        const QDate d = QDate::fromString(t.trimmed(), QStringLiteral("dd/MM/yyyy"));
        return d.isValid() && d.year() >= 1900 && d.year() <= 2100 ? d : QDate();
    };
    // Two blank fields mean any date and return no error, but only without the death filter, which
    // needs a period. A single blank field goes on and is refused: "01/03/2024" with a blank end
    // gives the message for the final date and campo 2.
    if (!falecimentoNoPeriodo && vazia(inicio) && vazia(fim))
        return p;
    p.inicio = data(inicio);
    p.fim = data(fim);
    // Only the first problem is reported; campo tells which field it belongs to, 1 for the start
    // and 2 for the end.
    if (!p.inicio.isValid()) {
        p.erro = QStringLiteral("A Data Inicial digitada é inválida!");
        p.campo = 1;
    } else if (!p.fim.isValid()) {
        p.erro = QStringLiteral("A Data Final digitada é inválida!");
        p.campo = 2;
    }
    return p;
}

QString TextoPeriodo(const QString &inicio, const QString &fim, bool falecimentoNoPeriodo)
{
    auto vazia = [](const QString &t) { return QString(t).remove(QLatin1Char('/')).remove(QLatin1Char('_')).trimmed().isEmpty(); };
    // Works on the raw texts without validating them, so LePeriodo should have accepted them
    // first. Two blank fields give the any-date text even with the death option on.
    if (vazia(inicio) && vazia(fim))
        return QStringLiteral("Adesão em qualquer data");
    // The parentheses are needed: + binds tighter than ?:, so without them only the second wording
    // would get the dates.
    return (falecimentoNoPeriodo ? QStringLiteral("Adesão e Falecimento entre ") : QStringLiteral("Adesão entre ")) + inicio +
           QStringLiteral(" e ") + fim;
}

QString SqlMAPFRE()
{
    // Gives one row per contract, service and coverage, for holders under 75 at adhesion. A null
    // :ini switches the period off; otherwise the end day is included by comparing with the
    // following day, so an end of 31/03 accepts any adhesion before 01/04. With :obito true, the
    // contract also needs a funeral order whose deceased died within the period and not before the
    // adhesion.
    return QStringLiteral(
               "select C.cdContrato, F.nmFilial, P.nmPessoa, PF.dtNascimento, CS.dsCapital, CS.vlPremio,"
               " case when PF.flMasculino then 'MASCULINO' else 'FEMININO' end as dsSexo, EC.dsEstadoCivil, P.cdCpfCnpj,"
               " '' as dsVazio1, '' as dsVazio2, S.dsServico, CS.nmCobertura, SC.dtAdesao"
               " from cntContrato C"
               " join vwFaturasVencidas V on V.idContrato = C.idContrato"
               " join tbgFilial F on F.idFilial = C.idFilial"
               " join cntServicoContrato SC on SC.idContrato = C.idContrato"
               " join cntServico S on S.idServico = SC.idServico"
               " join cntCoberturaSeguro CS on CS.idServico = S.idServico"
               " join vwPessoaFisicaJuridica P on P.idPessoa = C.idPessoa"
               " left join tbgPessoaFisica PF on PF.idPessoa = C.idPessoa"
               " left join tbgEstadoCivil EC on EC.idEstadoCivil = PF.idEstadoCivil"
               " where S.flRemicao and C.flMapfre and V.qtVencidas < 3 and coalesce(C.idStatus, 0) not in (3, 7, 8)"
               " and fnCalculaIdade(P.dtNascimento, SC.dtAdesao) < 75"
               " and (cast(:reg as integer) = 0 or F.idRegional = :reg)"
               " and (cast(:fil as integer) = 0 or C.idFilial = :fil)"
               " and (cardinality(cast(:servs as integer[])) = 0 or S.idServico = any (cast(:servs as integer[])))"
               " and (cast(:ini as date) is null or (SC.dtAdesao >= :ini and SC.dtAdesao < cast(:fim as date) + 1))"
               " and (not cast(:obito as boolean) or exists (select 1 from funOS O"
               "      join tbgPessoaFisica PD on PD.idPessoa = O.idFalecido"
               "     where O.idContrato = C.idContrato and PD.dtFalecimento >= :ini and PD.dtFalecimento <= :fim"
               "       and PD.dtFalecimento >= SC.dtAdesao))"
               " and ") +
           kFilialVisivel + QStringLiteral(" order by F.nmFilial, C.cdContrato, CS.nmCobertura");
}

void AbreMAPFRE(db::Query &q, const FiltroMAPFRE &f)
{
    q.close();
    q.setSQL(SqlMAPFRE());
    q.clearParams();
    q.setModoRelatorio(true);
    // The period counts only when both dates are valid; otherwise both are bound as null. The
    // death filter is then switched off as well, because comparing a death date with null is never
    // true and the report would come out empty.
    const bool periodo = f.inicio.isValid() && f.fim.isValid();
    q.bind(QStringLiteral("reg"), f.idRegional)
        .bind(QStringLiteral("fil"), f.idFilial)
        .bind(QStringLiteral("servs"), db::ArrayDeChaves(f.servicos))
        .bind(QStringLiteral("ini"), periodo ? QVariant(f.inicio) : QVariant())
        .bind(QStringLiteral("fim"), periodo ? QVariant(f.fim) : QVariant())
        .bind(QStringLiteral("obito"), f.falecimentoNoPeriodo && periodo)
        .bind(QStringLiteral("usuario"), f.idUsuario);
    q.open();
}

void PlanilhaMAPFRE(office::PastaDeTrabalho &pasta, db::Query &q, const CabecalhoMAPFRE &cab)
{
    // Fixed layout: title in row 1, the three filter texts in column 4 of rows 2 to 4, headings in
    // row 6 and data from row 7.
    office::Planilha *p = pasta.adicionaPlanilha(QStringLiteral("Contratos MAPFRE"));
    p->setTamanhoPapel(9);
    office::EstiloCelula e;
    e.fonte = QStringLiteral("Tahoma");
    e.alinhamento = office::EstiloCelula::Esquerda;
    const int texto = p->estiloIndice(e);
    office::EstiloCelula d = e;
    d.formato = kFormatoDinheiro;
    d.alinhamento = office::EstiloCelula::Direita;
    const int dinheiro = p->estiloIndice(d);
    office::EstiloCelula dir = e;
    dir.alinhamento = office::EstiloCelula::Direita;
    const int direita = p->estiloIndice(dir);
    office::EstiloCelula t = e;
    t.negrito = true;
    t.tamanhoFonte = 14;
    const int titulo = p->estiloIndice(t);
    office::EstiloCelula c10 = e;
    c10.negrito = true;
    c10.tamanhoFonte = 10;
    const int cab10 = p->estiloIndice(c10);
    office::EstiloCelula b = e;
    b.negrito = true;
    const int negrito = p->estiloIndice(b);
    // Reuses the bold style after its index was taken, so negrito stays left-aligned and only the
    // new index is right-aligned.
    b.alinhamento = office::EstiloCelula::Direita;
    const int negritoDireita = p->estiloIndice(b);

    // Widths, headings and the cells written per row are matched by position; adding or moving one
    // of the 14 columns means changing all three, and both loop limits.
    const double larguras[] = {30, 20, 40, 18, 115, 12, 18, 20, 20, 8, 20, 35, 25, 15};
    for (int c = 0; c < 14; ++c)
        p->setLarguraColuna(c + 1, larguras[c]);
    auto escreve = [&](int l, int c, const QVariant &v, int estilo) {
        auto &cel = p->celulaRef(l, c);
        cel.valor = v;
        cel.estilo = estilo;
    };
    escreve(1, 1, QStringLiteral("Contratos MAPFRE"), titulo);
    escreve(2, 4, cab.filiais, cab10);
    escreve(3, 4, cab.servicos, cab10);
    escreve(4, 4, cab.periodo, cab10);
    const char *cabecalhos[] = {"Filial", "Contrato", "Titular", "Dt. Nascimento", "Capital", "Vl. Prêmio", "Sexo",
                                "Estado Civil", "CPF/CNPJ", "", "", "Serviço", "Cobertura", "Dt. Adesão S."};
    // The capital and premium headings are right-aligned to match the values below them.
    for (int c = 0; c < 14; ++c)
        escreve(6, c + 1, QString::fromUtf8(cabecalhos[c]), (c == 4 || c == 5) ? negritoDireita : negrito);

    // Positions are looked up once before the loop. The two blank columns of the selection are not
    // among them, as the sheet writes its own empty texts there.
    const int iFil = q.fieldIndex(QStringLiteral("nmFilial")), iCon = q.fieldIndex(QStringLiteral("cdContrato")),
              iPes = q.fieldIndex(QStringLiteral("nmPessoa")), iNas = q.fieldIndex(QStringLiteral("dtNascimento")),
              iCap = q.fieldIndex(QStringLiteral("dsCapital")), iPre = q.fieldIndex(QStringLiteral("vlPremio")),
              iSex = q.fieldIndex(QStringLiteral("dsSexo")), iEst = q.fieldIndex(QStringLiteral("dsEstadoCivil")),
              iCpf = q.fieldIndex(QStringLiteral("cdCpfCnpj")), iSer = q.fieldIndex(QStringLiteral("dsServico")),
              iCob = q.fieldIndex(QStringLiteral("nmCobertura")), iAde = q.fieldIndex(QStringLiteral("dtAdesao"));
    auto txt = [&](int r, int i) { return q.cell(r, i).toString().trimmed(); };
    for (int r = 0; r < q.recordCount(); ++r) {
        const int l = 7 + r;
        escreve(l, 1, txt(r, iFil), texto);
        escreve(l, 2, txt(r, iCon), texto);
        escreve(l, 3, txt(r, iPes), texto);
        // Kept as variants so that a missing date can be told apart and leaves its cell empty.
        const QVariant nas = q.cell(r, iNas), ade = q.cell(r, iAde);
        escreve(l, 4, nas.isNull() ? QVariant() : QVariant(nas.toDate()), texto);
        // The capital is descriptive text, so it is only right-aligned; the premium is a number
        // and gets the currency format.
        escreve(l, 5, txt(r, iCap), direita);
        escreve(l, 6, double(centavosDoPremio(q.cell(r, iPre))) / 100.0, dinheiro);
        escreve(l, 7, txt(r, iSex), texto);
        escreve(l, 8, txt(r, iEst), texto);
        escreve(l, 9, txt(r, iCpf), texto);
        escreve(l, 10, QString(), texto);
        escreve(l, 11, QString(), texto);
        escreve(l, 12, txt(r, iSer), texto);
        escreve(l, 13, txt(r, iCob), texto);
        escreve(l, 14, ade.isNull() ? QVariant() : QVariant(ade.toDate()), texto);
    }
    p->autoAjustarColunas();
    // Must follow the automatic fitting, which would otherwise override it: column 4 also holds
    // the filter texts, and a long list of branches or services could stretch the birth date
    // column.
    p->setLarguraColuna(4, 18);
}

} // namespace seguradoras
