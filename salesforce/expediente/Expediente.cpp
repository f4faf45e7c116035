/*
 * Checks a weekly schedule, turns it into text lines and sends this module's changes to stored
 * procedures. Times are kept as typed text; HoraValida gives the normalised form that
 * VerificaHorario compares, while DiasDaLinha and LinhasDoHorario pass the stored text through
 * unchanged. A day is an index from 0 (Monday) to 6 (Sunday) throughout, and that index picks both
 * the column suffix and the shown name. The writes go through TAcao, with null for a parameter
 * that has no value yet, and read new keys from the output parameters.
 */
#include "salesforce/expediente/Expediente.h"

#include "core/AcaoDetalhe.h"
#include "core/db/Query.h"

#include <QRegularExpression>

namespace expediente {

namespace {
// Plain ASCII, because these suffixes become part of column names such as flTerca; the accented
// spelling belongs only to kNomesDias. Both arrays must stay in the same order.
const char *const kColunasDias[7] = {"Segunda", "Terca", "Quarta", "Quinta", "Sexta", "Sabado", "Domingo"};
const char *const kNomesDias[7] = {"Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado", "Domingo"};

// Turns a key of 0 or less into an invalid QVariant, so that "none" reaches the procedure as null
// and not as the key 0.
QVariant OuNulo(int chave) { return chave > 0 ? QVariant(chave) : QVariant(); }
} // namespace

// The day indexes the array directly, so callers must pass 0 to 6; the loops over days stop at 7
// for this reason.
QString ColunaDoDia(int dia) { return QString::fromLatin1(kColunasDias[dia]); }
QString NomeDoDia(int dia) { return QString::fromUtf8(kNomesDias[dia]); }

QString HoraValida(const QString &texto)
{
    // Blanks and underscores go from a copy before the match, so "1_:30" is read as "1:30" and
    // comes back as "01:30".
    QString t = texto;
    t.remove(QLatin1Char(' ')).remove(QLatin1Char('_'));
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    const QRegularExpressionMatch m = re.match(t);
    if (!m.hasMatch())
        return QString();
    const int h = m.captured(1).toInt();
    const int mi = m.captured(2).toInt();
    // The pattern lets through up to 99 in both parts, so the clock's range is checked here:
    // "23:59" passes, "24:00" does not.
    if (h > 23 || mi > 59)
        return QString();
    // Padding to two digits is what makes text order equal time order, which VerificaHorario
    // relies on.
    return QStringLiteral("%1:%2").arg(h, 2, 10, QLatin1Char('0')).arg(mi, 2, 10, QLatin1Char('0'));
}

QString HoraGravada(const QString &texto)
{
    // The stripped copy serves only the test for an empty field. "  :  " gives "00:00", but " 8:00
    // " gives "8:00": neither padded nor checked, so validation has to come from HoraValida.
    QString t = texto;
    t.remove(QLatin1Char(' ')).remove(QLatin1Char('_'));
    return t.isEmpty() || t == QLatin1String(":") ? QStringLiteral("00:00") : texto.trimmed();
}

FalhaHorario VerificaHorario(const QString &descricao, const QVector<DiaHorario> &dias)
{
    if (descricao.trimmed().isEmpty())
        return {QStringLiteral("A descrição do horário de expediente é obrigatória."), -1, 0};
    // A list shorter than seven is checked as far as it goes, and entries past Sunday are ignored.
    // Days off are skipped, so their times may hold anything.
    for (int d = 0; d < dias.size() && d < 7; ++d) {
        const DiaHorario &h = dias[d];
        if (!h.trabalha)
            continue;
        const QString ini = HoraValida(h.inicio);
        if (ini.isEmpty())
            return {QStringLiteral("Digite um horário inicial válido."), d, 1};
        const QString fim = HoraValida(h.fim);
        if (fim.isEmpty())
            return {QStringLiteral("Digite um horário final válido."), d, 2};
        // Compares the padded texts, not the typed ones: "8:00" would sort after "18:00", while
        // "08:00" sorts before it. Equal times pass; a shift over midnight such as 22:00 to 06:00
        // is refused.
        if (ini > fim)
            return {QStringLiteral("O horário Final não pode ser menor que o Inicial."), d, 2};
    }
    // The default value has an empty message, which valido() reads as no fault, and day -1.
    return {};
}

QVector<DiaHorario> DiasDaLinha(const db::Query &q)
{
    // Reads the query's current row, so the caller must have opened and positioned it. For day 0
    // the columns are flSegunda, dsHoraIniSegunda and dsHoraFimSegunda.
    QVector<DiaHorario> dias(7);
    for (int d = 0; d < 7; ++d) {
        const QString c = ColunaDoDia(d);
        dias[d].trabalha = q.fieldByName(QStringLiteral("fl") + c).asBoolean();
        dias[d].inicio = q.fieldByName(QStringLiteral("dsHoraIni") + c).asString();
        dias[d].fim = q.fieldByName(QStringLiteral("dsHoraFim") + c).asString();
    }
    return dias;
}

QStringList LinhasDoHorario(const QVector<DiaHorario> &dias)
{
    QStringList linhas;
    for (int d = 0; d < dias.size() && d < 7; ++d)
        if (dias[d].trabalha)
            linhas << NomeDoDia(d) + QStringLiteral(", de ") + dias[d].inicio + QStringLiteral(" até ") + dias[d].fim;
    return linhas;
}

bool DentroDoLimite(const QDateTime &definido, const QDateTime &agora)
{
    // True means the 24 hours are still running. Defined on the 1st at 10:00, it is true on the
    // 2nd at 09:59 and false at 10:00. A schedule without a definition moment is not held back.
    return definido.isValid() && definido.addSecs(24 * 3600) > agora;
}

QString FilialVisivel(const QString &coluna)
{
    // `coluna` is pasted in as SQL text at both places, so it must be a column name fixed in code.
    // The outer brackets keep the "or" from widening the conditions the caller joins with "and";
    // the caller must also bind :usuario.
    return QStringLiteral("(%1 in (select VF.idFilial from segVisibilidadeFilial VF where VF.idUsuario = :usuario)"
                          " or %1 = (select U.idFilial from segUsuario U where U.idPessoa = :usuario))")
        .arg(coluna);
}

void GravaCargosDoHorario(int idHorario, const QList<int> &incluir, const QList<int> &excluir)
{
    // The two lists hold different keys: `incluir` has job titles, `excluir` has the keys of
    // existing links. Both loops run inside one action, so additions and removals belong together.
    TAcao::Executa([&](TAcao &a) {
        for (const int cargo : incluir)
            a.proc(QStringLiteral("SPItbgHorarioDeTrabalhoCargo"),
                   {{QStringLiteral("idHorarioDeTrabalhoCargo"), QVariant(), db::ParamDir::Out},
                    {QStringLiteral("idHorarioDeTrabalho"), idHorario},
                    {QStringLiteral("idCargo"), cargo},
                    {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        for (const int ligacao : excluir)
            a.proc(QStringLiteral("SPDtbgHorarioDeTrabalhoCargo"),
                   {{QStringLiteral("idHorarioDeTrabalhoCargo"), ligacao},
                    {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    });
}

void DefineHorarioDoFuncionario(int idFuncionario, int idHorario)
{
    TAcao::Proc(QStringLiteral("SPUfolFuncionario_idHorarioDeTrabalho"),
                {{QStringLiteral("idFuncionario"), idFuncionario},
                 {QStringLiteral("idHorarioDeTrabalho"), OuNulo(idHorario)},
                 {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
}

void AtendeSolicitacao(int idSolicitacao, int idUsuario, int idStatus)
{
    TAcao::Proc(QStringLiteral("SPUtbgSolicitacaoHoraExtra_Atendimento"),
                {{QStringLiteral("idSolicitacao"), idSolicitacao},
                 {QStringLiteral("idUsuarioAtendimento"), idUsuario},
                 {QStringLiteral("idStatus"), idStatus},
                 {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
}

int LiberaFuncionario(int idFuncionario, const QDate &inicio, const QDate &fim)
{
    // Both dates are sent as midnight at the start of their day, `fim` included. The new key comes
    // back through the output parameter idLiberacao.
    const QVariantMap r = TAcao::Proc(QStringLiteral("SPIcomLiberacaoFuncionarioPreContrato"),
                                      {{QStringLiteral("idLiberacao"), QVariant(), db::ParamDir::Out},
                                       {QStringLiteral("idFuncionario"), idFuncionario},
                                       {QStringLiteral("dtInicio"), QDateTime(inicio, QTime(0, 0))},
                                       {QStringLiteral("dtFim"), QDateTime(fim, QTime(0, 0))},
                                       {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    return r.value(QStringLiteral("idLiberacao")).toInt();
}

void RemoveLiberacao(int idLiberacao)
{
    TAcao::Proc(QStringLiteral("SPDcomLiberacaoFuncionarioPreContrato"),
                {{QStringLiteral("idLiberacao"), idLiberacao}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
}

void GravaContatos(int idFuncionario, int idComplemento, const QString &fixo, const QString &celular, const QString &sms)
{
    // idComplemento only chooses the procedure; the update is keyed by idFuncionario. On an insert
    // the new complement key is not handed back, so a caller that needs it must read it again.
    if (idComplemento > 0)
        TAcao::Proc(QStringLiteral("SPUfolFuncionarioComplementoContatos"),
                    {{QStringLiteral("idFuncionario"), idFuncionario},
                     {QStringLiteral("cdFoneFixo"), fixo},
                     {QStringLiteral("cdFoneCelular"), celular},
                     {QStringLiteral("cdFoneSMS"), sms},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    else
        TAcao::Proc(QStringLiteral("SPIfolFuncionarioComplementoContato"),
                    {{QStringLiteral("idFuncionarioComplemento"), QVariant(), db::ParamDir::Out},
                     {QStringLiteral("idFuncionario"), idFuncionario},
                     {QStringLiteral("cdFoneFixo"), fixo},
                     {QStringLiteral("cdFoneCelular"), celular},
                     {QStringLiteral("cdFoneSMS"), sms},
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
}

int GravaBanner(int idBanner, const QString &descricao, const QString &url, int tipo)
{
    // A key above 0 updates and returns that same key; 0 or less inserts, and the key is then read
    // from the idBanner parameter, sent as 0 and filled by the procedure.
    if (idBanner > 0) {
        TAcao::Proc(QStringLiteral("SPUappBanner"),
                    {{QStringLiteral("idBanner"), idBanner},
                     {QStringLiteral("dsBanner"), descricao},
                     {QStringLiteral("urlBanner"), url},
                     {QStringLiteral("tipoBanner"), tipo},
                     {QStringLiteral("Retorno"), 0, db::ParamDir::InOut}});
        return idBanner;
    }
    const QVariantMap r = TAcao::Proc(QStringLiteral("SPIappBanner"),
                                      {{QStringLiteral("idBanner"), 0, db::ParamDir::InOut},
                                       {QStringLiteral("dsBanner"), descricao},
                                       {QStringLiteral("urlBanner"), url},
                                       {QStringLiteral("tipoBanner"), tipo},
                                       {QStringLiteral("Retorno"), 0, db::ParamDir::InOut}});
    return r.value(QStringLiteral("idBanner")).toInt();
}

void ExcluiBanner(int idBanner)
{
    TAcao::Proc(QStringLiteral("SPDappBanner"),
                {{QStringLiteral("idBanner"), idBanner}, {QStringLiteral("Retorno"), 0, db::ParamDir::InOut}});
}

} // namespace expediente
