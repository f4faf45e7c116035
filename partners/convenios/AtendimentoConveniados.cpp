/*
 * Looks partners up with one query, copies each result row into a card and offers three functions
 * that format a card's fields as text lines. The key lists travel as array parameters, so the SQL
 * text is the same for every selection. Rows are not merged in the code, so what makes a separate
 * card is decided by the joins alone.
 */
#include "partners/convenios/AtendimentoConveniados.h"

#include "core/db/Query.h"
#include "core/db/SqlText.h"

#include <QStringList>

namespace convenios {

QList<TCartaoConveniado> CartoesConveniados(const QList<int> &especialidades, const QList<int> &cidades)
{
    db::Query q;
    // The joins multiply: a partner with one agreement in force, one address and two specialities
    // gives two cards. The inner join drops partners with no agreement in force, while the left
    // joins keep those without speciality or address. Once a group has keys, those partners fall
    // out too, because a null never equals any key.
    q.setSQL(QStringLiteral(
        "select P.idConveniado, P.nmConveniado, E.nmEspecialidade, V.nmLogradouro, N.nnEndereco, V.nmBairro, V.nmCidade,"
        "       V.sgEstado, N.dsComplemento, P.dsTelefone1, P.dsTelefone2, N.nmContato1, N.nmContato2"
        "  from conConveniado P"
        "  join conConvenio C on C.idConveniado = P.idConveniado and fnConvenioVigente(C.dtInicio, C.dtFim, current_date)"
        "  left join conEspecialidadeConveniado EC on EC.idConveniado = P.idConveniado"
        "  left join conEspecialidade E on E.idEspecialidade = EC.idEspecialidade"
        "  left join conEnderecoConveniado N on N.idConveniado = P.idConveniado"
        "  left join vwEndereco V on V.idLogradouro = N.idLogradouro"
        " where (cardinality(:esp::integer[]) = 0 or E.idEspecialidade = any(:esp::integer[]))"
        "   and (cardinality(:cid::integer[]) = 0 or V.idCidade = any(:cid::integer[]))"
        " order by P.nmConveniado, V.sgEstado, V.nmCidade, V.nmBairro, E.nmEspecialidade, C.idConvenio, N.idEnderecoConveniado"));
    q.bind(QStringLiteral("esp"), db::ArrayDeChaves(especialidades));
    q.bind(QStringLiteral("cid"), db::ArrayDeChaves(cidades));
    q.open();
    QList<TCartaoConveniado> r;
    // Reads from the row q stands on, so it is valid only inside the loop.
    auto t = [&q](const char *c) { return q.fieldByName(QString::fromLatin1(c)).asString().trimmed(); };
    for (q.first(); !q.eof(); q.next()) {
        TCartaoConveniado c;
        c.idConveniado = q.fieldByName(QStringLiteral("idConveniado")).asInteger();
        c.nmConveniado = t("nmConveniado");
        c.nmEspecialidade = t("nmEspecialidade");
        c.nmLogradouro = t("nmLogradouro");
        c.nnEndereco = t("nnEndereco");
        c.nmBairro = t("nmBairro");
        c.nmCidade = t("nmCidade");
        c.sgEstado = t("sgEstado");
        c.dsComplemento = t("dsComplemento");
        c.dsTelefone1 = t("dsTelefone1");
        c.dsTelefone2 = t("dsTelefone2");
        c.nmContato1 = t("nmContato1");
        c.nmContato2 = t("nmContato2");
        r.append(c);
    }
    return r;
}

QString LinhaEspecialidade(const TCartaoConveniado &c) { return QStringLiteral("Especialidade: ") + c.nmEspecialidade; }

QString LinhaEndereco(const TCartaoConveniado &c)
{
    // The separators are fixed, so a blank part still leaves its comma or dash in the line.
    return QStringLiteral("Endereço: ") + c.nmLogradouro + QStringLiteral(", ") + c.nnEndereco + QStringLiteral(" - ") + c.nmBairro
           + QStringLiteral(" - ") + c.nmCidade + QStringLiteral(" - ") + c.sgEstado;
}

QString LinhaTelefone(const TCartaoConveniado &c)
{
    // With phone 1 "1111", a blank phone 2 and contact "Ana" the line is "Telefone: 1111 / Ana";
    // with all three blank only the label remains.
    QStringList partes;
    for (const QString &p : {c.dsTelefone1, c.dsTelefone2, c.nmContato1})
        if (!p.trimmed().isEmpty())
            partes << p.trimmed();
    return QStringLiteral("Telefone: ") + partes.join(QStringLiteral(" / "));
}

} // namespace convenios
