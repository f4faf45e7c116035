/*
 * Turns what the cash report screen holds, check lists and typed dates, into the values of
 * FiltrosCaixa. LeFiltros collects the lists; ValidaPeriodo checks the period texts and
 * AplicaPeriodo then stores them as half-open bounds. Both read the texts through LeDataHora, so
 * what was checked is what gets applied.
 */
#include "reports/cash/FiltrosCaixa.h"
#include "core/util/Periodo.h"

#include "core/SessaoUsuario.h"

namespace caixa {

namespace {

// Clears the keys first, so a state that is filled again keeps nothing from the previous
// collection.
void Marcados(const QList<ItemMarcado> &itens, QList<int> &chaves, QString *nomes)
{
    chaves.clear();
    QStringList textos;
    for (const ItemMarcado &i : itens) {
        if (!i.marcado)
            continue;
        chaves << i.chave;
        textos << i.texto.trimmed();
    }
    if (nomes)
        *nomes = textos.join(QStringLiteral(", "));
}

} // namespace

QString LeFiltros(FiltrosCaixa &f, const QList<ItemMarcado> &tipos, const QList<ItemMarcado> &filiaisContratos,
                  const QList<ItemMarcado> &filiaisBaixa, const QList<ItemMarcado> &usuarios)
{
    QString nomes;
    Marcados(tipos, f.idTipoFatura, &nomes);
    // None ticked and all ticked share the general caption, though the key list is empty in the
    // first case and full in the second.
    f.nmTipoFatura = (f.idTipoFatura.isEmpty() || f.idTipoFatura.size() == tipos.size())
                         ? QStringLiteral("Todos os Tipo de Fatura") : nomes;
    Marcados(filiaisContratos, f.filiaisContratos, nullptr);
    Marcados(filiaisBaixa, f.filiaisBaixadas, &f.nomeFiliaisBaixadas);
    Marcados(usuarios, f.idUsuarios, &f.nomeUsuariosBaixa);
    // With a settling branch ticked, an empty user list stays empty and restricts nothing. The
    // fallback fills only the keys; nomeUsuariosBaixa remains empty.
    if (f.filiaisBaixadas.isEmpty() && f.idUsuarios.isEmpty()) {
        for (const ItemMarcado &u : usuarios)
            f.idUsuarios << u.chave;
        if (f.idUsuarios.isEmpty())
            return QStringLiteral("Lista de usuários vazia!");
    }
    return {};
}

// The rights are read independently and may be held together; dias() then gives 1.
LimitesDoPeriodo LimitesDoPeriodo::DaSessao(const TSessaoUsuario &s)
{
    LimitesDoPeriodo l;
    l.usuarioLimitado = s.TemPermissao(105010004);
    l.umDia = s.TemPermissao(105340010);
    l.trintaDias = s.TemPermissao(107051032);
    return l;
}

QDateTime LeDataHora(const QString &texto, bool porHora)
{
    const QString t = texto.trimmed();
    const QDate d = QDate::fromString(t.left(10), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        return {};
    if (!porHora)
        return QDateTime(d, QTime(0, 0));
    QString hora = t.mid(10).trimmed();
    // Removes the blanks of an edit mask: "__:__" becomes ":", which counts as no time typed and
    // reads as midnight.
    hora.remove(QLatin1Char('_'));
    if (hora.isEmpty() || hora == QLatin1String(":"))
        return QDateTime(d, QTime(0, 0));
    const QTime h = QTime::fromString(hora, QStringLiteral("HH:mm"));
    if (!h.isValid())
        return {};
    return QDateTime(d, h);
}

bool PeriodoExcedeLimite(const QDateTime &ini, const QDateTime &fim, const LimitesDoPeriodo &l)
{
    // This is a difference between dates, not a count of them, and hours are ignored: 01/03 to
    // 31/03 gives 30 and passes a limit of 30.
    const qint64 dias = qAbs(ini.date().daysTo(fim.date()));
    return dias > l.dias();
}

QString ValidaPeriodo(const QString &ini, const QString &fim, bool porHora, const LimitesDoPeriodo &l, int *campo)
{
    const QDateTime di = LeDataHora(ini, porHora), df = LeDataHora(fim, porHora);
    auto falha = [&](int c, const QString &m) {
        if (campo)
            *campo = c;
        return m;
    };
    if (!di.isValid())
        return falha(1, QStringLiteral("A Data Inicial digitada é inválida!"));
    if (!df.isValid())
        return falha(2, QStringLiteral("A Data Final digitada é inválida!"));
    // Equal moments pass; with the hour filter they select that single minute.
    if (df < di)
        return falha(1, util::MensagemPeriodoInvertido());
    if (l.umDia && PeriodoExcedeLimite(di, df, l))
        return falha(1, QStringLiteral("Você está limitado a visualização do período de 1 dia."));
    if (l.trintaDias && PeriodoExcedeLimite(di, df, l))
        return falha(1, QStringLiteral("Você está limitado a visualização do período de %1 dia.").arg(l.dias()));
    return {};
}

QString FimDoUsuarioLimitado(const QString &ini, const LimitesDoPeriodo &l)
{
    if (l.umDia)
        return ini;
    const QDate d = QDate::fromString(ini.trimmed().left(10), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        return {};
    return d.addDays(30).toString(QStringLiteral("dd/MM/yyyy"));
}

// Checks nothing itself, so the texts must have passed ValidaPeriodo with the same porHora.
void AplicaPeriodo(FiltrosCaixa &f, const QString &ini, const QString &fim, bool porHora)
{
    f.inicio = LeDataHora(ini, porHora);
    const QDateTime df = LeDataHora(fim, porHora);
    // An end typed as 10/03 14:30 becomes 14:31 with the hour filter and 11/03 00:00 without it;
    // diaFim is 11/03 in both cases.
    f.fim = porHora ? df.addSecs(60) : QDateTime(df.date().addDays(1), QTime(0, 0));
    f.diaInicio = f.inicio.date();
    f.diaFim = df.date().addDays(1);
}

} // namespace caixa
