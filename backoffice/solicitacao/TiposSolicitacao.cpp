/*
 * Turns the labels picked on the request form into the flags that say which kinds a request holds.
 * ListaDeTipos::adiciona gets a type number from TipoDoNo and keeps the entry, and
 * ListaDeTipos::flags later passes each kept type to FlagsSolicitacao::liga. Types come from a
 * label's wording and position, so rewording or reordering labels can change the kind chosen.
 */
#include "backoffice/solicitacao/TiposSolicitacao.h"

#include <algorithm>

namespace backoffice {

// Only sets flags, so calls add up; an unknown type changes nothing.
void FlagsSolicitacao::liga(int tipo)
{
    switch (tipo) {
    case tsDadosTitular: flAlteracaoTitular = true; break;
    case tsDadosAdicionais: flAlteraAdicionais = true; break;
    case tsDadosServicos: FlAlteraPlano = true; break;
    case tsDadosPagamento: flPagamento = true; break;
    case tsDadosDependentes: flAlteraDependente = true; break;
    case tsDadosSegurado: flAssegurado = true; break;
    case tsCarneContrato: flCarneContrato = true; break;
    case tsCartao: flCartao = true; break;
    case tsVendaAditivo: flAditivo = true; break;
    case tsAlteracaoAditivo: flAditivoAlteracao = true; break;
    case tsExclusaoAditivo: flAditivoExclusao = true; break;
    case tsAnexoArquivo: flAnexoArquivo = true; break;
    default: break;
    }
}

bool FlagsSolicitacao::alteracaoContratual() const
{
    return flAlteracaoTitular || flAlteraDependente || FlAlteraPlano || flAlteraAdicionais || flPagamento || flAssegurado;
}

bool FlagsSolicitacao::algum() const
{
    return alteracaoContratual() || flCarneContrato || flCartao || flAditivo || flAditivoAlteracao || flAditivoExclusao
        || flAnexoArquivo;
}

// Each label contains "Dados", so TipoDoNo takes its position as the type.
QStringList FilhosAlteracaoContratual()
{
    return {QStringLiteral("Dados do Titular"), QStringLiteral("Dados Adicionais"), QStringLiteral("Dados Serviços"),
            QStringLiteral("Dados Pagamento"), QStringLiteral("Dados Dependentes"), QStringLiteral("Dados Segurado")};
}

QStringList FilhosAditivo()
{
    return {QStringLiteral("Venda Aditivo"), QStringLiteral("Alteração Aditivo"), QStringLiteral("Exclusão Aditivo")};
}

int TipoDoNo(const QString &pai, const QString &texto, int posicao)
{
    // Must come first: the top-level group label would otherwise pass the "Aditivo" test below and
    // get a type.
    if (pai.isEmpty() && (texto == no::AlteracaoContratual || texto == no::Aditivo))
        return -1;
    if (texto.contains(QLatin1String("Dados")))
        return posicao;
    // A label at position 1 gives type 9.
    if (texto.contains(QLatin1String("Aditivo")))
        return posicao + 8;
    if (texto == no::AnexoArquivo)
        return tsAnexoArquivo;
    return posicao + 5;
}

bool ListaDeTipos::adiciona(const QString &pai, const QString &texto, int posicao, bool marcado)
{
    if (texto.isEmpty())
        return false;
    const int tipo = TipoDoNo(pai, texto, posicao);
    if (tipo < 0)
        return false;
    // Duplicates are matched by text alone, whatever their type or mark.
    for (const TipoEscolhido &e : m_itens)
        if (e.texto == texto)
            return false;
    m_itens.append({texto, tipo, marcado});
    // Re-sorted after each insertion, so indexes held from before may point to another entry.
    std::sort(m_itens.begin(), m_itens.end(), [](const TipoEscolhido &a, const TipoEscolhido &b) {
        return QString::localeAwareCompare(a.texto, b.texto) < 0;
    });
    return true;
}

void ListaDeTipos::marcaTodos(bool marcado)
{
    for (TipoEscolhido &e : m_itens)
        e.marcado = marcado;
}

void ListaDeTipos::removeMarcados()
{
    m_itens.erase(std::remove_if(m_itens.begin(), m_itens.end(), [](const TipoEscolhido &e) { return e.marcado; }),
                  m_itens.end());
}

// Every listed entry counts, marked or not; the mark only selects what removeMarcados drops.
FlagsSolicitacao ListaDeTipos::flags() const
{
    FlagsSolicitacao f;
    for (const TipoEscolhido &e : m_itens)
        f.liga(e.tipo);
    f.flTemSolicitacaoSegurado = f.flAssegurado;
    return f;
}

} // namespace backoffice
