/*
 * Turns a typed place name into weighted terms and looks for places under the same parents whose
 * names contain one of them. MontaTermos builds the terms, and VerificaSemelhantes joins them as
 * an inline table against a source chosen by the kind of place. Nome and Pais must be set before
 * the search, and Lista holds its result until the next run.
 */
#include "registries/pessoas/NomesSemelhantes.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"

#include <QRegularExpression>
#include <QSet>

QStringList TNomesSemelhantes::PalavrasIgnoradas(Tipo t)
{
    // Both spellings of "Sítio" are listed because the comparison in MontaTermos ignores case but
    // not accents.
    if (t == Tipo::Logradouro)
        return {QStringLiteral("Rua"), QStringLiteral("R."), QStringLiteral("Avenida"), QStringLiteral("Av."),
                QStringLiteral("Travessa"), QStringLiteral("Sítio"), QStringLiteral("Sitio"), QStringLiteral("de"),
                QStringLiteral("da"), QStringLiteral("do")};
    return {QStringLiteral("de"), QStringLiteral("da"), QStringLiteral("do")};
}

QVector<TTermo> TNomesSemelhantes::MontaTermos(const QString &Nome, const QStringList &Ignoradas)
{
    static const QRegularExpression brancos(QStringLiteral("\\s+"));
    const QStringList palavras = Nome.split(brancos, Qt::SkipEmptyParts);
    QVector<TTermo> termos;
    auto adiciona = [&termos](const TTermo &t) {
        if (!termos.contains(t))
            termos.push_back(t);
    };
    // "Rua São José" gives "Rua São José" with weight 3 and "Rua São" with weight 2; a one-word
    // name gives nothing here. Ignored words still count in these sequences.
    for (int n = palavras.size(); n >= 2; --n)
        adiciona({palavras.mid(0, n).join(QLatin1Char(' ')), n});
    QStringList simples = palavras;
    for (const QString &ign : Ignoradas) {
        for (int i = 0; i < simples.size(); ++i) {
            if (simples.at(i).compare(ign, Qt::CaseInsensitive) == 0) {
                simples.removeAt(i);
                // Stops after one removal per ignored word: in "Rua da Praia da Luz" the second
                // "da" stays as a term of weight 1.
                break;
            }
        }
    }
    for (const QString &p : simples)
        adiciona({p, 1});
    return termos;
}

bool TNomesSemelhantes::VerificaSemelhantes()
{
    m_lista.clear();
    const QVector<TTermo> termos = MontaTermos(Nome, PalavrasIgnoradas(m_tipo));
    if (termos.isEmpty())
        return false;

    // The term table travels as bound values: one row per term.
    QStringList linhas;
    QVariantMap params;
    for (int i = 0; i < termos.size(); ++i) {
        linhas << QStringLiteral("select cast(:t%1 as text) as Nome, cast(:w%1 as integer) as Tamanho").arg(i);
        // The term ends up inside a like pattern, hence the escaping; the index i ties each text
        // to its weight.
        params.insert(QStringLiteral("t%1").arg(i), db::EscapaLike(termos.at(i).Nome));
        params.insert(QStringLiteral("w%1").arg(i), termos.at(i).Tamanho);
    }
    QString origem;
    QStringList colunasPais;
    switch (m_tipo) {
    case Tipo::Cidade:
        origem = QStringLiteral("(select C.idCidade as id, C.nmCidade as nm, E.nmEstado, E.sgEstado"
                                " from tbgCidade C join tbgEstado E on E.idEstado = C.idEstado) S");
        colunasPais = {QStringLiteral("nmEstado"), QStringLiteral("sgEstado")};
        break;
    case Tipo::Bairro:
        origem = QStringLiteral("(select idBairro as id, nmBairro as nm, nmCidade, nmEstado, sgEstado from vwEndereco"
                                " where idBairro is not null) S");
        colunasPais = {QStringLiteral("nmCidade"), QStringLiteral("nmEstado"), QStringLiteral("sgEstado")};
        break;
    case Tipo::Logradouro:
        // The coalesce lets a street without a neighbourhood or city match an empty parent, since
        // a null never satisfies the "=" filters below.
        origem = QStringLiteral("(select idLogradouro as id, nmLogradouro as nm, coalesce(nmBairro, '') as nmBairro,"
                                " coalesce(nmCidade, '') as nmCidade, coalesce(nmEstado, '') as nmEstado,"
                                " coalesce(sgEstado, '') as sgEstado from vwEndereco) S");
        colunasPais = {QStringLiteral("nmBairro"), QStringLiteral("nmCidade"), QStringLiteral("nmEstado"),
                       QStringLiteral("sgEstado")};
        break;
    }
    QStringList filtros;
    for (int i = 0; i < colunasPais.size(); ++i) {
        filtros << QStringLiteral("rtrim(S.%1) = rtrim(:p%2)").arg(colunasPais.at(i)).arg(i);
        // Parents pair with columns by position, so Pais must follow the order of colunasPais;
        // value(i) gives an empty string when the list is shorter.
        params.insert(QStringLiteral("p%1").arg(i), Pais.value(i));
    }
    // Tamanho is part of the distinct, so a place hit by terms of weights 3 and 1 comes back
    // twice, the heavier row first.
    const QString sql = QStringLiteral(
        "select distinct S.id, S.nm, %1, E1.Tamanho from %2"
        " join (%3) E1 on fnSemAcento(S.nm) like '%' || fnSemAcento(E1.Nome) || '%'"
        " where %4 order by E1.Tamanho desc, S.nm")
        .arg(QStringLiteral("S.") + colunasPais.join(QStringLiteral(", S.")), origem,
             linhas.join(QStringLiteral(" union all ")), filtros.join(QStringLiteral(" and ")));
    db::Query q;
    q.setSQL(sql);
    q.bind(params);
    q.open();
    QSet<int> vistos;
    for (q.first(); !q.eof(); q.next()) {
        const int id = q.fieldByName(QStringLiteral("id")).asInteger();
        // Keeps the first row of each id, which the ordering makes the one with its greatest
        // weight.
        if (vistos.contains(id))
            continue;
        vistos.insert(id);
        TLugarSemelhante l;
        l.id = id;
        l.Nome = q.fieldByName(QStringLiteral("nm")).asString().trimmed();
        for (const QString &c : colunasPais)
            l.Pais << q.fieldByName(c).asString().trimmed();
        l.Tamanho = q.fieldByName(QStringLiteral("Tamanho")).asInteger();
        m_lista.push_back(l);
    }
    // True means the search ran; Lista may still be empty.
    return true;
}
