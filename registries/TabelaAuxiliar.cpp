/*
 * Keeps one fixed descriptor for each small lookup table and checks a typed name against it before
 * the record is saved. What differs between the tables sits in the descriptor's flags and texts,
 * so ExisteIgual and ValidaGravacao run the same code for all of them. ValidaGravacao is the
 * complete check: it asks ExisteIgual about duplicates and then refuses blank names. Both answer
 * with the message to show, and an empty text means there is no objection.
 */
#include "registries/TabelaAuxiliar.h"
#include "core/db/Consulta.h"

// The headline and the advice travel in one string, with two carriage returns marking where one
// ends and the other begins.
static QString duasPartes(const QString &a, const QString &b) { return a + QStringLiteral("\r\r") + b; }

const TTabelaAuxiliar &TTabelaAuxiliar::EstadoCivil()
{
    // Built on the first call and then shared by reference for the rest of the program. The values
    // are positional, so swapping the two flags would still compile and silently change the
    // checks.
    static const TTabelaAuxiliar t{
        QStringLiteral("TbgEstadoCivil"), QStringLiteral("idEstadoCivil"), QStringLiteral("dsEstadoCivil"), false, false,
        QStringLiteral("O nome do Estado Cívil Não pode ser Nulo!"),
        duasPartes(QStringLiteral("Não é permitido incluir este Estado Cívil pois já existe um Estado Cívil com este nome."),
                   QStringLiteral("Clique no botão 'Cancelar' e depois localize o Estado Cívil desejada ao invés de incluir.")),
        duasPartes(QStringLiteral("Não é permitido alterar este Estado Cívil pois já existe um Estado Cívil com este nome."),
                   QStringLiteral("Clique no botão 'Cancelar' e depois localize o Estado Cívil desejada ao invés de alterar."))};
    return t;
}

const TTabelaAuxiliar &TTabelaAuxiliar::Profissao()
{
    static const TTabelaAuxiliar t{
        QStringLiteral("TbgProfissao"), QStringLiteral("idProfissao"), QStringLiteral("nmProfissao"), true, true,
        QStringLiteral("O nome da Profissão Não pode ser Nulo!"),
        duasPartes(QStringLiteral("Não é permitido incluir esta Profissão pois já existe uma Profissão com este nome."),
                   QStringLiteral("Clique no botão 'Cancelar' e depois localize a Profissão desejada ao invés de incluir.")),
        duasPartes(QStringLiteral("Não é permitido alterar esta Profissão pois já existe uma Profissão com este nome."),
                   QStringLiteral("Clique no botão 'Cancelar' e depois localize a Profissão desejada ao invés de alterar."))};
    return t;
}

const TTabelaAuxiliar &TTabelaAuxiliar::Religiao()
{
    // With both flags off the name is compared as typed: leading blanks count, while trailing ones
    // are cut by rtrim in the SQL.
    static const TTabelaAuxiliar t{
        QStringLiteral("TbgReligiao"), QStringLiteral("idReligiao"), QStringLiteral("nmReligiao"), false, false,
        QStringLiteral("O nome da religião Não pode ser Nulo!"),
        duasPartes(QStringLiteral("Não é permitido incluir esta Religião pois já existe uma Religião com este nome."),
                   QStringLiteral("Clique no botão 'Cancelar' e depois localize a Religião desejada ao invés de incluir.")),
        duasPartes(QStringLiteral("Não é permitido alterar esta Religião pois já existe uma Religião com este nome."),
                   QStringLiteral("Clique no botão 'Cancelar' e depois localize a Religião desejada ao invés de alterar."))};
    return t;
}

const TTabelaAuxiliar &TTabelaAuxiliar::Parentesco()
{
    static const TTabelaAuxiliar t{
        QStringLiteral("TbgParentesco"), QStringLiteral("idParentesco"), QStringLiteral("dsParentesco"), true, false,
        QStringLiteral("O nome do Parentesco não pode ser nulo!"),
        duasPartes(QStringLiteral("Não é permitido incluir este Parentesco pois já existe uma Parentesco com este nome."),
                   QStringLiteral("Clique no botão 'Cancelar' e depois localize o Parentesco desejado ao invés de incluir.")),
        duasPartes(QStringLiteral("Não é permitido alterar este Parentesco pois já existe uma Parentesco com este nome."),
                   QStringLiteral("Clique no botão 'Cancelar' e depois localize o Parentesco desejado ao invés de alterar."))};
    return t;
}

QString TTabelaAuxiliar::ExisteIgual(bool incluindo, const QString &nmDigitado, const QString &nmCarregado, int idChave) const
{
    // Both names are trimmed alike, otherwise a stray blank would make an unchanged name look
    // edited.
    const QString nome = AparaNome ? nmDigitado.trimmed() : nmDigitado;
    const QString carregado = AparaNome ? nmCarregado.trimmed() : nmCarregado;
    // On an update, a name that differs from the loaded one in case alone, such as "Pedreiro" to
    // "PEDREIRO", passes without a query. Where the record's own row is not excluded, the count
    // below would find that very row and refuse the save.
    if (!incluindo && nome.compare(carregado, Qt::CaseInsensitive) == 0)
        return QString();
    // Table and column names come from the fixed descriptors above; the name travels bound.
    QString sql = QStringLiteral("select count(*) qtd from %1 where fnSemAcento(rtrim(%2)) = fnSemAcento(rtrim(:nome))")
                      .arg(Tabela, Nome);
    QVariantMap params{{QStringLiteral("nome"), nome}};
    // Only an update has a row of its own to leave out. The condition and its parameter are added
    // together so the bound names match the SQL.
    if (ExcluiProprio && !incluindo) {
        sql += QStringLiteral(" and %1 <> :id").arg(Chave);
        params.insert(QStringLiteral("id"), idChave);
    }
    if (db::Volte(sql, QStringLiteral("qtd"), params, 0).toInt() > 0)
        return incluindo ? MsgInclui : MsgAltera;
    return QString();
}

QString TTabelaAuxiliar::ValidaGravacao(bool incluindo, const QString &nmDigitado, const QString &nmCarregado, int idChave) const
{
    // Duplicates come first, so a blank name that matches a stored blank one gets the duplicate
    // message.
    const QString dup = ExisteIgual(incluindo, nmDigitado, nmCarregado, idChave);
    if (!dup.isEmpty())
        return dup;
    // Trims whatever AparaNome says, so a name made of blanks is refused for every table. This
    // also catches an update whose loaded name was already blank, which ExisteIgual lets through.
    if (nmDigitado.trimmed().isEmpty())
        return MsgVazio;
    return QString();
}
