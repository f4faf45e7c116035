/*
 * Loads, edits, counts, checks and stores the dependants and beneficiaries of a change request.
 * CarregaDependentes fills the lists from the contract, RecarregaDependentes from the change rows
 * of a stored request. IncluiLinha, CorrigeLinha, ExcluiLinha and LimpaLinha then set or clear a
 * row's marca, which steers what ContaDependentes adjusts and what GravaDependentes writes. A row
 * carries two sets of values, contrato for the "De" side and valores for what is shown and becomes
 * the "Para" side of a correction. GravaDependentes hangs its rows on the request's
 * cpdAlteracaoContratual record, so that record must be written first.
 */
#include "backoffice/solicitacao/DependentesSolicitacao.h"

#include "backoffice/solicitacao/DependenteCPD.h"
#include "backoffice/solicitacao/GravacaoSolicitacao.h"
#include "core/db/DbError.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/util/Validadores.h"

namespace backoffice {

namespace {

Falha falhaDep(const QString &mensagem, int pagina, const QString &foco)
{
    return Falha{mensagem, true, pagina, foco};
}

QString textoDep(db::Query &q, const char *campo) { return q.fieldByName(QString::fromLatin1(campo)).asString().trimmed(); }
QDate dataDep(db::Query &q, const char *campo) { return q.fieldByName(QString::fromLatin1(campo)).asDate(); }
int inteiroDep(db::Query &q, const char *campo) { return q.fieldByName(QString::fromLatin1(campo)).asInteger(); }
bool flagDep(db::Query &q, const char *campo) { return q.fieldByName(QString::fromLatin1(campo)).asBoolean(); }

// The nuloDep overloads turn blank text, an invalid date and key 0 into Null, so that "not
// informed" is stored in one way.
QVariant nuloDep(const QString &s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed()); }
QVariant nuloDep(const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(); }
// Tests for 0 and not for a positive key, because -1 is a meaningful responsible person:
// RecarregaDependentes reads it as the insured person named in the change record.
QVariant nuloDep(int id) { return id != 0 ? QVariant(id) : QVariant(); }

int idadeDep(const QDate &nascimento, const QDate &hoje)
{
    return util::CalcularIdade(QDateTime(nascimento, QTime(0, 0)), hoje);
}

// Adds (sinal 1) or takes away (-1) what one dependant counts in the figures.
void contaDep(ContadoresDependentes &c, const ValoresDependente &v, const QDate &hoje, int sinal)
{
    (v.adicional ? c.QtdAdicF : c.QtdDepF) += sinal;
    // A deceased person still counts in QtdAdicF or QtdDepF, but not in the missing-date and age
    // figures, which concern the living.
    if (v.falecimento.isValid())
        return;
    // Without a birth date no age can be worked out, so a person falls in one of the two figures
    // at most. Age 75 is not counted, 76 is.
    if (!v.nascimento.isValid())
        c.qtDependentesSemDataF += sinal;
    else if (idadeDep(v.nascimento, hoje) > 75)
        c.qtdDependestesAcimaIdadeF += sinal;
}

int idAlteracaoContratualDep(GravadorSolicitacao &g, int idSolicitacao)
{
    // Takes the newest record should the request have several, and gives 0 when there is none,
    // which GravaDependentes turns into an error.
    return db::Volte(QStringLiteral("select idAlteracaoContratual from cpdAlteracaoContratual where idSolicitacao = :s"
                                    " order by idAlteracaoContratual desc limit 1"),
                     QStringLiteral("idAlteracaoContratual"), {{QStringLiteral("s"), idSolicitacao}}, 0, g.contexto().conn)
        .toInt();
}

// One change row: the "De" values are the typed ones for an inclusion and the contract's (or the stored
// ones) otherwise; the "Para" values only for a correction.
void gravaLinhaDep(GravadorSolicitacao &g, int idAlteracao, const LinhaDependente &l, bool beneficiario)
{
    // An included person has no earlier values in the contract, so the typed ones fill the "De"
    // columns and the "Para" columns stay Null.
    const ValoresDependente &de = l.marca == 1 ? l.valores : l.contrato;
    const bool corrige = l.marca == 2;
    const ValoresDependente &v = l.valores;
    // Lets a "Para" value through for a correction alone; inclusions and exclusions send Null
    // there.
    auto para = [corrige](const QVariant &x) { return corrige ? x : QVariant(); };
    // Serves both lists: coverage, percentage and responsible person are filled for beneficiaries,
    // the superior and the additional flag for dependants. The key goes in Null even for a row
    // that was stored before, since a correction clears the old rows first. Adhesion date and
    // phones have a single column fed from valores, so for a corrected row they hold the new
    // values and the former ones are not recorded.
    g.chama(QStringLiteral("SPIcpdAlteraDependente"),
            {{QStringLiteral("idAlteraDependente"), QVariant(), db::ParamDir::InOut},
             {QStringLiteral("flIncluiDependente"), l.marca == 1},
             {QStringLiteral("nmDependenteDe"), de.nome.trimmed()},
             {QStringLiteral("dsParentescoDe"), nuloDep(de.dsParentesco)},
             {QStringLiteral("dtNascimentoDe"), nuloDep(de.nascimento)},
             {QStringLiteral("cdRGDe"), nuloDep(de.rg)},
             {QStringLiteral("cdCPFDe"), nuloDep(de.cpf)},
             {QStringLiteral("nmCoberturaDe"), beneficiario ? nuloDep(de.nmCobertura) : QVariant()},
             {QStringLiteral("vlPorcentagemDe"), beneficiario ? nuloDep(de.porcentagem) : QVariant()},
             {QStringLiteral("flExcluiDependente"), l.marca == 3},
             {QStringLiteral("dtFalecimento"), nuloDep(de.falecimento)},
             {QStringLiteral("flCorrigeNomeDependente"), corrige},
             {QStringLiteral("nmDependentePara"), para(nuloDep(v.nome))},
             {QStringLiteral("dsParentescoPara"), para(nuloDep(v.dsParentesco))},
             {QStringLiteral("dtNascimentoPara"), para(nuloDep(v.nascimento))},
             {QStringLiteral("idAlteracaoContratual"), idAlteracao},
             {QStringLiteral("flDependenteAdicional"), !beneficiario && v.adicional},
             {QStringLiteral("cdRGPara"), para(nuloDep(v.rg))},
             {QStringLiteral("cdCPFPara"), para(nuloDep(v.cpf))},
             {QStringLiteral("nmCoberturaPara"), beneficiario ? para(nuloDep(v.nmCobertura)) : QVariant()},
             {QStringLiteral("vlPorcentagemPara"), beneficiario ? para(nuloDep(v.porcentagem)) : QVariant()},
             {QStringLiteral("dtFalecimentoPara"), para(nuloDep(v.falecimento))},
             {QStringLiteral("flSomenteCobertura"), beneficiario && v.somenteCobertura},
             {QStringLiteral("dtAdesao"), nuloDep(v.adesao)},
             {QStringLiteral("cdTelefones"), nuloDep(v.telefones)},
             {QStringLiteral("cdTelefoneSMS"), nuloDep(v.sms)},
             {QStringLiteral("idDependenteSuperiorDe"), beneficiario ? QVariant() : nuloDep(de.idDependenteSuperior)},
             {QStringLiteral("idDependenteSuperiorPara"), beneficiario ? QVariant() : para(nuloDep(v.idDependenteSuperior))},
             {QStringLiteral("idResponsavelBeneficiarioDe"), beneficiario ? nuloDep(de.idResponsavel) : QVariant()},
             {QStringLiteral("idResponsavelBeneficiarioPara"), beneficiario ? para(nuloDep(v.idResponsavel)) : QVariant()},
             {QStringLiteral("Retorno"), QVariant(), db::ParamDir::InOut}});
}

} // namespace

// An invalid date becomes empty text.
QString TextoData(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

QString TextoCPF(const QString &digitos)
{
    // Only a full number is masked, "12345678901" as "123.456.789-01"; any other length comes back
    // as it is, so an incomplete document stays visible.
    if (digitos.size() != 11)
        return digitos;
    return QStringLiteral("%1.%2.%3-%4").arg(digitos.mid(0, 3), digitos.mid(3, 3), digitos.mid(6, 3), digitos.mid(9, 2));
}

// The person's own values of a row of either contract list: name, dates, documents and phones.
static LinhaDependente pessoaDaLinhaDep(db::Query &q)
{
    LinhaDependente l;
    // Both contract queries must select the columns read here under these names. Only contrato is
    // filled: the callers add the fields of their own list and then copy the whole into valores.
    l.idPessoa = inteiroDep(q, "idPessoa");
    ValoresDependente &v = l.contrato;
    v.nome = textoDep(q, "nmPessoa");
    v.nascimento = dataDep(q, "dtNascimento");
    v.falecimento = dataDep(q, "dtFalecimento");
    v.rg = textoDep(q, "cdRG");
    // Reduced to digits, the form TextoCPF expects.
    v.cpf = util::RetornaNumeros(textoDep(q, "cdCPF"));
    v.telefones = textoDep(q, "cdTelefones");
    v.sms = util::RetornaNumeros(textoDep(q, "cdFoneSMS"));
    return l;
}

QList<LinhaDependente> DependentesDoContrato(db::Connection *conn, int idContrato)
{
    // Lists living dependants in the contract's order. The join with TbgPessoaFisica leaves out a
    // person without a row there, while the left join keeps one without kinship. The G36 mark
    // holds only while the contract also has an insurance service, so a flag left in the person's
    // registry is not enough by itself.
    auto q = db::NovaQuery(QStringLiteral(
        "select P.nmPessoa, P.idPessoa, P.cdTelefones, P.cdFoneSMS, PF.dtNascimento, PF.dtFalecimento,"
        "       coalesce(D.flAdicional, false) as flAdicional, PF.cdRG, PF.cdCPF, PA.idParentesco, PA.dsParentesco,"
        "       D.dtInclusao, D.idDependenteSuperior,"
        "       coalesce(PF.flAsseguradoG36, false) and exists (select 1 from cntServicoContrato SC"
        "                 join cntServico S on S.idServico = SC.idServico"
        "                where SC.idContrato = D.idContrato and S.flSeguro) as flAsseguradoG36,"
        "       (select S.nmPessoa from tbgPessoa S where S.idPessoa = D.idDependenteSuperior) as nmDependenteSuperior"
        "  from cntDependente D"
        "  left join TbgParentesco PA on PA.idParentesco = D.idParentesco"
        "  join TbgPessoa P on P.idPessoa = D.idPessoa"
        "  join TbgPessoaFisica PF on PF.idPessoa = P.idPessoa"
        " where PF.dtFalecimento is null and D.idContrato = :c"
        " order by D.sqDependente"),
        conn, {{QStringLiteral("c"), idContrato}});
    QList<LinhaDependente> r;
    for (q->first(); !q->eof(); q->next()) {
        LinhaDependente l = pessoaDaLinhaDep(*q);
        l.asseguradoG36 = flagDep(*q, "flAsseguradoG36");
        ValoresDependente &v = l.contrato;
        v.idParentesco = inteiroDep(*q, "idParentesco");
        v.dsParentesco = textoDep(*q, "dsParentesco");
        v.adicional = flagDep(*q, "flAdicional");
        v.adesao = dataDep(*q, "dtInclusao");
        v.idDependenteSuperior = inteiroDep(*q, "idDependenteSuperior");
        v.nmDependenteSuperior = textoDep(*q, "nmDependenteSuperior");
        // Copied after the last field is set, so an unmarked row shows exactly the contract's
        // values; a field added to v below this line would be missing from what the list shows.
        l.valores = v;
        r.append(l);
    }
    return r;
}

QList<LinhaDependente> BeneficiariosDoContrato(db::Connection *conn, int idContrato)
{
    // The percentage is read as text so that DecimalExato gets the exact digits and no
    // floating-point value. A beneficiary without a responsible person stays in the list with key
    // 0, which VerificaDependentes later refuses. The order by name and then by key keeps the rows
    // stable when two names are equal.
    auto q = db::NovaQuery(QStringLiteral(
        "select P.nmPessoa, P.idPessoa, P.cdTelefones, P.cdFoneSMS, PF.dtNascimento, PF.dtFalecimento, PF.cdRG, PF.cdCPF,"
        "       C.idCobertura, C.nmCobertura, D.vlPorcentagem::text as vlPorcentagem,"
        "       exists (select 1 from cntDependente X where X.idPessoa = D.idPessoa) as Existe,"
        "       D.dtAdesao, PS.nmPessoa as nmResponsavel, coalesce(PS.idPessoa, 0) as idResponsavel"
        "  from cntDependenteCobertura D"
        "  left join tbgPessoa PS on PS.idPessoa = D.idPessoaResponsavel"
        "  join TbgPessoa P on P.idPessoa = D.idPessoa"
        "  join TbgPessoaFisica PF on PF.idPessoa = P.idPessoa"
        "  join cntCobertura C on C.idCobertura = D.idCobertura"
        " where PF.dtFalecimento is null and D.idContrato = :c"
        " order by P.nmPessoa, D.idDependenteCobertura"),
        conn, {{QStringLiteral("c"), idContrato}});
    QList<LinhaDependente> r;
    for (q->first(); !q->eof(); q->next()) {
        LinhaDependente l = pessoaDaLinhaDep(*q);
        ValoresDependente &v = l.contrato;
        v.idCobertura = inteiroDep(*q, "idCobertura");
        v.nmCobertura = textoDep(*q, "nmCobertura");
        v.porcentagem = DecimalExato(textoDep(*q, "vlPorcentagem"));
        v.somenteCobertura = flagDep(*q, "Existe");
        v.adesao = dataDep(*q, "dtAdesao");
        v.idResponsavel = inteiroDep(*q, "idResponsavel");
        v.nmResponsavel = textoDep(*q, "nmResponsavel");
        l.valores = v;
        r.append(l);
    }
    return r;
}

void CarregaDependentes(DadosDependentes &d, const ContextoSolicitacao &c)
{
    d.dependentes = DependentesDoContrato(c.conn, c.idContrato);
    d.beneficiarios = BeneficiariosDoContrato(c.conn, c.idContrato);
    // A separate copy of the contract's values, untouched by later edits of the rows;
    // ContaDependentes uses it as its starting point.
    d.dependentesContrato.clear();
    for (const LinhaDependente &l : d.dependentes)
        d.dependentesContrato.append(l.contrato);
}

void RecarregaDependentes(DadosDependentes &d, const ContextoSolicitacao &c)
{
    d.dependentes.clear();
    d.beneficiarios.clear();
    d.dependentesContrato.clear();
    // The change rows hold only the persons the request touches, so the starting point of the
    // figures is read from the contract as it stands now.
    for (const LinhaDependente &l : DependentesDoContrato(c.conn, c.idContrato))
        d.dependentesContrato.append(l.contrato);
    // The change rows store kinship and coverage by name, so their keys are looked up again by
    // that name, the lowest key winning when a name is repeated. A responsible person of -1 has no
    // registry entry to join; his name comes from nmPessoaSegurado of the change record.
    auto q = db::NovaQuery(QStringLiteral(
        "select D.*, D.vlPorcentagemDe::text as porcentagemDe, D.vlPorcentagemPara::text as porcentagemPara,"
        "       (select G.idParentesco from tbgParentesco G where G.dsParentesco = D.dsParentescoDe order by G.idParentesco limit 1) as idParentescoDe,"
        "       (select G.idParentesco from tbgParentesco G where G.dsParentesco = D.dsParentescoPara order by G.idParentesco limit 1) as idParentescoPara,"
        "       (select K.idCobertura from cntCobertura K where K.nmCobertura = D.nmCoberturaDe order by K.idCobertura limit 1) as idCoberturaDe,"
        "       (select K.idCobertura from cntCobertura K where K.nmCobertura = D.nmCoberturaPara order by K.idCobertura limit 1) as idCoberturaPara,"
        "       P.nmPessoa as nmSuperiorDe, PP.nmPessoa as nmSuperiorPara,"
        "       case when D.idResponsavelBeneficiarioDe = -1 then A.nmPessoaSegurado else SA.nmPessoa end as nmSeguradoDe,"
        "       case when D.idResponsavelBeneficiarioPara = -1 then A.nmPessoaSegurado else SP.nmPessoa end as nmSeguradoPara"
        "  from cpdAlteracaoContratual A"
        "  join cpdAlteraDependente D on D.idAlteracaoContratual = A.idAlteracaoContratual"
        "  left join tbgPessoa P on P.idPessoa = D.idDependenteSuperiorDe"
        "  left join tbgPessoa PP on PP.idPessoa = D.idDependenteSuperiorPara"
        "  left join tbgPessoa SA on SA.idPessoa = D.idResponsavelBeneficiarioDe"
        "  left join tbgPessoa SP on SP.idPessoa = D.idResponsavelBeneficiarioPara"
        " where A.idSolicitacao = :s"
        " order by D.idAlteraDependente"),
        c.conn, {{QStringLiteral("s"), c.idSolicitacaoAlteracao}});
    for (q->first(); !q->eof(); q->next()) {
        LinhaDependente l;
        l.idAlteraDependente = inteiroDep(*q, "idAlteraDependente");
        // The inclusion flag is tested first, then the correction flag; a row with neither is
        // taken as an exclusion without reading flExcluiDependente. A stored row therefore never
        // comes back with mark 0.
        l.marca = flagDep(*q, "flIncluiDependente") ? 1 : flagDep(*q, "flCorrigeNomeDependente") ? 2 : 3;
        // One table holds both kinds and a coverage name on either side marks a beneficiary, which
        // works because gravaLinhaDep sends Null coverage for dependants.
        const bool beneficiario = !textoDep(*q, "nmCoberturaDe").isEmpty() || !textoDep(*q, "nmCoberturaPara").isEmpty();
        ValoresDependente &de = l.contrato;
        de.nome = textoDep(*q, "nmDependenteDe");
        de.dsParentesco = textoDep(*q, "dsParentescoDe");
        de.idParentesco = inteiroDep(*q, "idParentescoDe");
        de.nascimento = dataDep(*q, "dtNascimentoDe");
        de.falecimento = dataDep(*q, "dtFalecimento");
        de.rg = textoDep(*q, "cdRGDe");
        de.cpf = textoDep(*q, "cdCPFDe");
        de.idDependenteSuperior = inteiroDep(*q, "idDependenteSuperiorDe");
        de.nmDependenteSuperior = textoDep(*q, "nmSuperiorDe");
        de.idCobertura = inteiroDep(*q, "idCoberturaDe");
        de.nmCobertura = textoDep(*q, "nmCoberturaDe");
        de.porcentagem = DecimalExato(textoDep(*q, "porcentagemDe"));
        de.idResponsavel = inteiroDep(*q, "idResponsavelBeneficiarioDe");
        de.nmResponsavel = textoDep(*q, "nmSeguradoDe");
        // Single columns: the row's values after the change.
        de.adicional = flagDep(*q, "flDependenteAdicional");
        de.somenteCobertura = flagDep(*q, "flSomenteCobertura");
        de.adesao = dataDep(*q, "dtAdesao");
        de.telefones = textoDep(*q, "cdTelefones");
        de.sms = textoDep(*q, "cdTelefoneSMS");
        // Inclusions and exclusions show the stored "De" values. A correction starts from them
        // too, and so keeps the single-column fields (additional flag, adhesion, phones) that have
        // no "Para" column to read below.
        l.valores = de;
        // Overwrites each field that has a "Para" column, even with an empty one: a value cleared
        // by the correction must show as empty and not fall back to the former value.
        if (l.marca == 2) {
            ValoresDependente &v = l.valores;
            v.nome = textoDep(*q, "nmDependentePara");
            v.dsParentesco = textoDep(*q, "dsParentescoPara");
            v.idParentesco = inteiroDep(*q, "idParentescoPara");
            v.nascimento = dataDep(*q, "dtNascimentoPara");
            v.falecimento = dataDep(*q, "dtFalecimentoPara");
            v.rg = textoDep(*q, "cdRGPara");
            v.cpf = textoDep(*q, "cdCPFPara");
            v.idDependenteSuperior = inteiroDep(*q, "idDependenteSuperiorPara");
            v.nmDependenteSuperior = textoDep(*q, "nmSuperiorPara");
            // For a dependant the coverage and responsible fields keep what the "De" side gave, as
            // their "Para" columns are not written for him.
            if (beneficiario) {
                v.idCobertura = inteiroDep(*q, "idCoberturaPara");
                v.nmCobertura = textoDep(*q, "nmCoberturaPara");
                v.porcentagem = DecimalExato(textoDep(*q, "porcentagemPara"));
                v.idResponsavel = inteiroDep(*q, "idResponsavelBeneficiarioPara");
                v.nmResponsavel = textoDep(*q, "nmSeguradoPara");
            }
        }
        (beneficiario ? d.beneficiarios : d.dependentes).append(l);
    }
}

// Starts from the contract's dependants and applies the marks of the list; beneficiaries do not
// enter the figures. With three ordinary dependants in the contract, excluding one and including
// one additional gives QtdDepF 3 - 1 = 2 and QtdAdicF 0 + 1 = 1.
ContadoresDependentes ContaDependentes(const DadosDependentes &d, const QDate &hoje)
{
    ContadoresDependentes c;
    for (const ValoresDependente &v : d.dependentesContrato)
        contaDep(c, v, hoje, 1);
    for (const LinhaDependente &l : d.dependentes) {
        // A correction takes the former values out here and puts the typed ones in below, so it
        // can move a person between figures. Supplying a missing birth date lowers
        // qtDependentesSemDataF by 1, and if the age is 76 it raises qtdDependestesAcimaIdadeF by
        // 1.
        if (l.marca == 2 || l.marca == 3)
            contaDep(c, l.contrato, hoje, -1);
        if (l.marca == 1 || l.marca == 2)
            contaDep(c, l.valores, hoje, 1);
    }
    return c;
}

void IncluiLinha(QList<LinhaDependente> &linhas, const ValoresDependente &v)
{
    LinhaDependente l;
    l.marca = 1;
    // Both sides receive the typed values, as a new person has none in the contract.
    l.contrato = v;
    l.valores = v;
    linhas.append(l);
}

void CorrigeLinha(LinhaDependente &l, const ValoresDependente &v)
{
    // Only an unmarked row becomes a correction. An included row stays an inclusion however often
    // it is edited, and an excluded one keeps its mark.
    if (l.marca == 0)
        l.marca = 2;
    l.valores = v;
    // Keeps the two sides of an included row equal, as IncluiLinha left them.
    if (l.marca == 1)
        l.contrato = v;
}

bool ExcluiLinha(QList<LinhaDependente> &linhas, int i)
{
    // An index outside the list, such as -1 for no selection, changes nothing and returns false.
    if (i < 0 || i >= linhas.size())
        return false;
    // A person included by this request is not in the contract, so there is nothing to exclude and
    // the row simply goes. True tells the caller that the row left the list and the following
    // indexes moved down by one.
    if (linhas[i].marca == 1) {
        linhas.removeAt(i);
        return true;
    }
    // The row stays in the list because the exclusion itself must be stored; false tells the
    // caller it is still there.
    linhas[i].marca = 3;
    return false;
}

bool LimpaLinha(QList<LinhaDependente> &linhas, int i, bool solicitacaoGravada)
{
    if (i < 0 || i >= linhas.size())
        return false;
    // In a stored request a row exists only as a change, so undoing the change removes it; the
    // next GravaDependentes then does not write it again. The same goes for an inclusion in a new
    // request.
    if (solicitacaoGravada || linhas[i].marca == 1) {
        linhas.removeAt(i);
        return true;
    }
    // A contract row goes back to unmarked with the contract's values, which undoes a correction
    // as well as an exclusion.
    linhas[i].marca = 0;
    linhas[i].valores = linhas[i].contrato;
    return false;
}

Resultado VerificaDependentes(const DadosDependentes &d)
{
    // One marked row in either list is enough for the request to count as a change.
    bool marcado = false;
    for (const LinhaDependente &l : d.dependentes)
        marcado = marcado || (l.marca >= 1 && l.marca <= 3);
    for (const LinhaDependente &l : d.beneficiarios)
        marcado = marcado || (l.marca >= 1 && l.marca <= 3);
    if (!marcado)
        return falhaDep(QStringLiteral("Não Foram Detectadas Alteraçãoes nos Dependentes!"), pgDependentes, QStringLiteral("lvDependentes"));
    // Covers every beneficiary in the list, unmarked ones included, so a contract beneficiary
    // without a responsible person holds back the request even when the change concerns someone
    // else. Key and name must both be present; -1 passes the key test.
    for (const LinhaDependente &l : d.beneficiarios)
        if (l.valores.idResponsavel == 0 || l.valores.nmResponsavel.trimmed().isEmpty())
            return falhaDep(QStringLiteral("Os Beneficiários devem ter todos o Segurado!"), pgCoberturaBenef,
                         QStringLiteral("lvDependenteCobertura"));
    return {};
}

void GravaDependentes(GravadorSolicitacao &g, int idSolicitacao, bool solicitacaoGravada)
{
    const int idAlteracao = idAlteracaoContratualDep(g, idSolicitacao);
    // Without the parent record the rows would have nothing to belong to, so the save stops before
    // any procedure is called.
    if (idAlteracao <= 0)
        throw db::DbError(QStringLiteral("A alteração contratual da solicitação não foi encontrada."));
    // On a correction the stored rows are cleared and the marked ones written anew, which also
    // drops those taken off the list since. This must come before the loops, or it would take the
    // new rows with it.
    if (solicitacaoGravada)
        g.chama(QStringLiteral("SPDcpdAlteraDependenteCompleto"),
                {{QStringLiteral("idAlteracaoContratual"), idAlteracao}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    const DadosDependentes &d = g.dados().dependentes;
    // Unmarked rows are contract data shown for reference and are not stored. The last argument of
    // gravaLinhaDep picks the columns of the dependants here and of the beneficiaries in the next
    // loop.
    for (const LinhaDependente &l : d.dependentes)
        if (l.marca >= 1 && l.marca <= 3)
            gravaLinhaDep(g, idAlteracao, l, false);
    for (const LinhaDependente &l : d.beneficiarios)
        if (l.marca >= 1 && l.marca <= 3)
            gravaLinhaDep(g, idAlteracao, l, true);
}

} // namespace backoffice

namespace backoffice {

int ServicoUnicoContrato(db::Connection *conn, int idContrato)
{
    // Takes the contract's service flagged flUnico, the one with the lowest idServicoContrato if
    // there are several. The result is 0 when there is none, a value PlanosRegraAdicional answers
    // with both flags false.
    return db::Volte(QStringLiteral("select SC.idServico from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico"
                                    " where S.flUnico and SC.idContrato = :c order by SC.idServicoContrato limit 1"),
                     QStringLiteral("idServico"), {{QStringLiteral("c"), idContrato}}, 0, conn)
        .toInt();
}

} // namespace backoffice
