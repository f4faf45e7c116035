/*
 * Checks address data before it is saved: CEP format, repeated names and required fields. The
 * checks that return text give an empty string when all is well and a message for the user
 * otherwise. The three duplicate searches share conta for the query and mensagem for the wording,
 * and their incluindo flag changes the wording alone, not the search. They do not leave out the
 * row being edited, so an unchanged name would find itself; NomeMudou lets the caller skip the
 * search in that case.
 */
#include "registries/Enderecos.h"
#include "core/db/Consulta.h"

#include <QRegularExpression>

// What a masked CEP field holds when nothing was typed: 5 blanks, the dash and 3 blanks.
const QString TEnderecos::MascaraCEPVazia = QStringLiteral("     -   ");
const QString TEnderecos::MsgCEPIncorreto = QStringLiteral(
    "CEP incorreto!\r\rQuando um CEP inválido é usado para gerar boleto, vai dar ERRO!\r\r"
    "Então, para evitar erros futuros, informe o CEP corretamente!");

// A CEP left blank is accepted, whether it arrives as the empty mask, a lone dash or blanks, so
// true does not mean that a CEP was given.
bool TEnderecos::CEPValido(const QString &cdCEP)
{
    if (cdCEP == MascaraCEPVazia || cdCEP.trimmed() == QLatin1String("-") || cdCEP.trimmed().isEmpty())
        return true;
    // Static, so the pattern is built once, on the first call. It wants the dash: "12345-678"
    // passes, "12345678" does not.
    static const QRegularExpression re(QStringLiteral("^[0-9]{5}-[0-9]{3}$"));
    const QString t = cdCEP.trimmed();
    // "00000-000" fits the pattern and therefore needs its own refusal.
    return re.match(t).hasMatch() && t != QLatin1String("00000-000");
}

// A new record counts as changed. Otherwise case is ignored, so turning "centro" into "Centro"
// does not ask for a duplicate search.
bool TEnderecos::NomeMudou(bool incluindo, const QString &nmDigitado, const QString &nmCarregado)
{
    return incluindo || nmDigitado.toUpper() != nmCarregado.toUpper();
}

// The SQL given must name its count column qtd, as that is the column read.
static int conta(const QString &sql, const QVariantMap &params)
{
    return db::Volte(sql, QStringLiteral("qtd"), params, 0).toInt();
}

// Takes the reason and the advice for both modes and joins the chosen pair with a blank line
// between them.
static QString mensagem(bool incluindo, const QString &inclui1, const QString &inclui2, const QString &altera1,
                        const QString &altera2)
{
    return incluindo ? inclui1 + QStringLiteral("\r\r") + inclui2 : altera1 + QStringLiteral("\r\r") + altera2;
}

// The city name is compared through fnSemAcento on both sides, while the state must match by name
// and abbreviation as passed. The same city name in another state is therefore no duplicate.
QString TEnderecos::CidadeDuplicada(bool incluindo, const QString &nmCidade, const QString &nmEstado, const QString &sgEstado)
{
    const int n = conta(QStringLiteral(
        "select count(*) qtd from tbgCidade C join tbgEstado E on E.idEstado = C.idEstado"
        " where fnSemAcento(rtrim(C.nmCidade)) = fnSemAcento(rtrim(:nome))"
        " and rtrim(E.nmEstado) = :estado and rtrim(E.sgEstado) = :uf"),
        {{QStringLiteral("nome"), nmCidade}, {QStringLiteral("estado"), nmEstado}, {QStringLiteral("uf"), sgEstado}});
    if (n == 0)
        return QString();
    return mensagem(incluindo,
        QStringLiteral("Não é permitido incluir esta cidade pois já existe uma cidade com este nome no mesmo estado."),
        QStringLiteral("Clique no botão 'Cancelar' e depois localize a cidade desejada ao invés de incluir."),
        QStringLiteral("Não é permitido alterar esta cidade pois já existe uma cidade com este nome no mesmo estado."),
        QStringLiteral("Clique no botão 'Cancelar' e depois localize a cidade desejada ao invés de alterar."));
}

// Parents are matched by name, not by id, so the caller passes the texts of the city and state.
// The view may return several rows for one neighbourhood; just zero or non-zero matters.
QString TEnderecos::BairroDuplicado(bool incluindo, const QString &nmBairro, const QString &nmCidade, const QString &nmEstado,
                                    const QString &sgEstado)
{
    const int n = conta(QStringLiteral(
        "select count(*) qtd from vwEndereco"
        " where fnSemAcento(rtrim(nmBairro)) = fnSemAcento(rtrim(:nome))"
        " and rtrim(nmCidade) = :cidade and rtrim(nmEstado) = :estado and rtrim(sgEstado) = :uf"),
        {{QStringLiteral("nome"), nmBairro}, {QStringLiteral("cidade"), nmCidade}, {QStringLiteral("estado"), nmEstado},
         {QStringLiteral("uf"), sgEstado}});
    if (n == 0)
        return QString();
    return mensagem(incluindo,
        QStringLiteral("Não é permitido incluir este bairro pois já existe um bairro com este nome na mesma cidade."),
        QStringLiteral("Clique no botão 'Cancelar' e depois localize o bairro desejado ao invés de incluir."),
        QStringLiteral("Não é permitido alterar este bairro pois já existe um bairro com este nome na mesma cidade."),
        QStringLiteral("Clique no botão 'Cancelar' e depois localize o bairro desejado ao invés de alterar."));
}

// All four parent names must match too, so "Rua A" in one neighbourhood does not block "Rua A" in
// another. The coalesce calls are needed because in SQL a null never equals an empty string.
QString TEnderecos::LogradouroDuplicado(bool incluindo, const QString &nmLogradouro, const QString &nmBairro,
                                        const QString &nmCidade, const QString &nmEstado, const QString &sgEstado)
{
    // A street without neighbourhood shows empty parents, which match the streets without one.
    const int n = conta(QStringLiteral(
        "select count(*) qtd from vwEndereco"
        " where fnSemAcento(rtrim(nmLogradouro)) = fnSemAcento(rtrim(:nome))"
        " and coalesce(rtrim(nmBairro), '') = :bairro and coalesce(rtrim(nmCidade), '') = :cidade"
        " and coalesce(rtrim(nmEstado), '') = :estado and coalesce(rtrim(sgEstado), '') = :uf"),
        {{QStringLiteral("nome"), nmLogradouro}, {QStringLiteral("bairro"), nmBairro}, {QStringLiteral("cidade"), nmCidade},
         {QStringLiteral("estado"), nmEstado}, {QStringLiteral("uf"), sgEstado}});
    if (n == 0)
        return QString();
    return mensagem(incluindo,
        QStringLiteral("Não é permitido incluir este logradouro pois já existe um logradouro com este nome no mesmo bairro da mesma cidade."),
        QStringLiteral("Clique no botão 'Cancelar' e depois localize o logradouro desejado ao invés de incluir."),
        QStringLiteral("Não é permitido alterar este logradouro pois já existe um logradouro com este nome no mesmo bairro da mesma cidade."),
        QStringLiteral("Clique no botão 'Cancelar' e depois localize o logradouro desejado ao invés de alterar."));
}

// Returns the message for the first missing field, or an empty string. State and CEP are not
// examined here.
QString TEnderecos::ValidaCadastroContrato(const QString &nmLogradouro, const QString &nmBairro, const QString &nmDistrito,
                                           const QString &nmCidade)
{
    if (nmLogradouro.trimmed().isEmpty())
        return QStringLiteral("O Nome do Logradouro é Obrigatório");
    // Either one is enough: an address with a district and no neighbourhood passes, and it is
    // refused when both are blank.
    if (nmBairro.trimmed().isEmpty() && nmDistrito.trimmed().isEmpty())
        return QStringLiteral("O Bairro Ou Distrito é Obrigatório");
    if (nmCidade.trimmed().isEmpty())
        return QStringLiteral("A Cidade é Obrigatória");
    return QString();
}
