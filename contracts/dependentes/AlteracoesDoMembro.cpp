/*
 * Shows the residence street's names in an editor and builds the text that tells what an edit
 * changed. DescricaoDeAlteracoes keeps a copy of the stored row; each comparison appends a part
 * when the values differ, and resultado joins the parts, so it must be called after the
 * comparisons.
 */
#include "contracts/dependentes/AlteracoesDoMembro.h"

#include "contracts/dependentes/Membros.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"

#include <QLineEdit>

namespace membros {

void MostraResidencia(int idLogradouro, const TextosDaResidencia &t)
{
    // Without a street the fields are cleared and no query runs, so names of an earlier choice do
    // not linger.
    if (idLogradouro <= 0) {
        for (QLineEdit *e : {t.logradouro, t.bairro, t.cidade, t.estado, t.cep})
            e->clear();
        return;
    }
    auto q = db::NovaQuery(QStringLiteral("select nmLogradouro, nmBairro, nmCidade, sgEstado, cdCEP from vwEndereco"
                                          " where idLogradouro = :id"),
                           nullptr, {{QStringLiteral("id"), idLogradouro}});
    auto mostra = [&q](QLineEdit *e, const char *c) {
        // An id with no row in vwEndereco also empties the five fields.
        e->setText(q->isEmpty() ? QString() : q->fieldByName(QString::fromLatin1(c)).asString().trimmed());
    };
    mostra(t.logradouro, "nmLogradouro");
    mostra(t.bairro, "nmBairro");
    mostra(t.cidade, "nmCidade");
    mostra(t.estado, "sgEstado");
    mostra(t.cep, "cdCEP");
}

QString DescricaoDeAlteracoes::guardado(const char *coluna) const
{
    // A column that is null or absent from the map reads as empty text, so it equals an empty
    // field. Keys are case-sensitive: a name not in lower case would read as empty.
    return m_antes.value(QString::fromLatin1(coluna)).toString().trimmed();
}

void DescricaoDeAlteracoes::se(bool mudou, const QString &parte)
{
    if (mudou)
        m_partes << parte;
}

void DescricaoDeAlteracoes::texto(const char *coluna, const QString &digitado, const QString &parte)
{
    // Only the stored side is trimmed, so the caller trims the typed one: "Ana " against a stored
    // "Ana" counts as a change.
    se(guardado(coluna) != digitado, parte);
}

void DescricaoDeAlteracoes::data(const char *coluna, const QLineEdit *digitada, const QString &parte)
{
    // Both sides are brought to one text form: a stored 5 March 2024 becomes "05/03/2024", and a
    // null date equals an empty mask.
    se(DataGuardadaParaComparar(m_antes.value(QString::fromLatin1(coluna))) != DataDigitadaParaComparar(digitada->text()),
       parte);
}

void DescricaoDeAlteracoes::residencia(const TextosDaResidencia &t, const char *colunaCidade)
{
    // The shown names are compared, not the street's id, and the postal code is left out. The
    // caller gives the city's column name.
    texto("nmlogradouro", t.logradouro->text().trimmed(), QStringLiteral("End. de Residência"));
    texto("nmbairro", t.bairro->text().trimmed(), QStringLiteral("Bairro Resid."));
    texto(colunaCidade, t.cidade->text().trimmed(), QStringLiteral("Cidade Resid."));
    texto("sgestado", t.estado->text().trimmed(), QStringLiteral("Estado Resid."));
}

} // namespace membros
