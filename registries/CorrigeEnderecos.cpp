/*
 * Sends several old address rows and the one correct name for them to the stored procedure of
 * their level: street, neighbourhood, city or state. The level in c.nivel drives the validation,
 * the failure text and the choice of procedure. idPai changes meaning with it: the neighbourhood
 * of a street, the city of a neighbourhood, the state of a city, and nothing for a state. Corrige
 * does not call Valida, so the caller has to do that first.
 */
#include "registries/CorrigeEnderecos.h"
#include "core/util/Validadores.h"
#include "registries/Rotinas.h"
#include "core/db/StoredProc.h"

// Gives the first missing item as a message, or an empty string when the correction can be sent.
// Parents are tested before the ids and the name.
QString CorrigeEnderecos::Valida(const TCorrecao &c)
{
    switch (c.nivel) {
    case NivelEndereco::Logradouro:
        // The city is required for streets but is not sent by Corrige, which passes just the
        // neighbourhood.
        if (c.idCidade <= 0)
            return QStringLiteral("Selecione uma cidade.");
        if (c.idPai <= 0)
            return QStringLiteral("Selecione um bairro.");
        if (c.ids.isEmpty())
            return QStringLiteral("Você deve Selecionar um ou mais logradouros na lista à esquerda e clicar em 'Adicionar'.");
        if (c.nome.isEmpty())
            return QStringLiteral("Digite o nome correto do Logradouro.");
        return QString();
    case NivelEndereco::Bairro:
        if (c.idPai <= 0)
            return QStringLiteral("Selecione uma cidade.");
        if (c.ids.isEmpty())
            return QStringLiteral("Você deve Selecionar um ou mais bairros na lista à esquerda e clicar em 'Adicionar'.");
        if (c.nome.isEmpty())
            return QStringLiteral("Digite o nome correto do Bairro.");
        return QString();
    case NivelEndereco::Cidade:
        if (c.idPai <= 0)
            return QStringLiteral("Selecione um Estado.");
        if (c.ids.isEmpty())
            return QStringLiteral("Você deve Selecionar uma ou mais cidades na lista à esquerda e clicar em 'Adicionar'.");
        if (c.nome.isEmpty())
            return QStringLiteral("Digite o nome correto da Cidade.");
        return QString();
    // A state has no parent to check, so it leaves the switch for the tests below, which also
    // require the abbreviation.
    case NivelEndereco::Estado:
        break;
    }
    if (c.ids.isEmpty())
        return QStringLiteral("Você deve Selecionar um ou mais estados na lista à esquerda e clicar em 'Adicionar'.");
    if (c.nome.isEmpty())
        return QStringLiteral("Digite o nome correto do Estado.");
    if (c.sigla.trimmed().isEmpty())
        return QStringLiteral("Digite a sigla do Estado.");
    return QString();
}

// States share the final return, which also gives the function a result on every path.
QString CorrigeEnderecos::MensagemFalha(NivelEndereco n)
{
    switch (n) {
    case NivelEndereco::Logradouro: return QStringLiteral("Houve um erro ao tentar corrigir os logradouros selecionados");
    case NivelEndereco::Bairro: return QStringLiteral("Houve um erro ao tentar corrigir os Bairros selecionados");
    case NivelEndereco::Cidade: return QStringLiteral("Houve um erro ao tentar corrigir as Cidades selecionadas");
    case NivelEndereco::Estado: break;
    }
    return QStringLiteral("Houve um erro ao tentar corrigir os Estados selecionados");
}

// Returns the procedure's Retorno, with 0 standing for null.
int CorrigeEnderecos::Corrige(const TCorrecao &c, const QString &login)
{
    const QString lista = registros::idsParaTexto(c.ids);
    db::StoredProc sp;
    switch (c.nivel) {
    // The braces give cep its own scope; without them the later case labels would jump over its
    // initialisation and the code would not compile.
    case NivelEndereco::Logradouro: {
        sp.setProcName(QStringLiteral("SPCorrigeLogradouros"));
        const QString cep = util::RetornaNumeros(c.cep);
        // The test looks at the first 5 characters because an unfilled CEP field still holds the
        // dash of its mask: "     -   " goes as null, while "12345-678" goes as "12345678".
        sp.addParam(QStringLiteral("dsListaDeIDsLogradourosAntigos"), db::ParamDir::In, lista)
            .addParam(QStringLiteral("nmLogradouroNovo"), db::ParamDir::In, c.nome)
            .addParam(QStringLiteral("cdCEP"), db::ParamDir::In,
                      c.cep.left(5).trimmed().isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(cep))
            .addParam(QStringLiteral("idBairro"), db::ParamDir::In, c.idPai);
        break;
    }
    case NivelEndereco::Bairro:
        sp.setProcName(QStringLiteral("SPCorrigeBairros"));
        sp.addParam(QStringLiteral("dsListaDeIDsBairrosAntigos"), db::ParamDir::In, lista)
            .addParam(QStringLiteral("nmBairroNovo"), db::ParamDir::In, c.nome)
            .addParam(QStringLiteral("idCidade"), db::ParamDir::In, c.idPai);
        break;
    case NivelEndereco::Cidade:
        sp.setProcName(QStringLiteral("SPCorrigeCidades"));
        sp.addParam(QStringLiteral("dsListaDeIDsCidadesAntigas"), db::ParamDir::In, lista)
            .addParam(QStringLiteral("nmCidadeNova"), db::ParamDir::In, c.nome)
            .addParam(QStringLiteral("idEstado"), db::ParamDir::In, c.idPai);
        break;
    case NivelEndereco::Estado:
        sp.setProcName(QStringLiteral("SPCorrigeEstados"));
        sp.addParam(QStringLiteral("dsListaDeIDsEstadosAntigos"), db::ParamDir::In, lista)
            .addParam(QStringLiteral("nmEstadoNovo"), db::ParamDir::In, c.nome)
            .addParam(QStringLiteral("sgEstado"), db::ParamDir::In, c.sigla);
        break;
    }
    // Added after the switch because all four procedures take these parameters.
    sp.addParam(QStringLiteral("flHomologado"), db::ParamDir::In, false)
        .addParam(QStringLiteral("nmLoginConectado"), db::ParamDir::In, login)
        .addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    // Has to be set before execProc, which is where a refusal would surface.
    sp.setMensagemRecusa(MensagemFalha(c.nivel));
    sp.execProc();
    const QVariant r = sp.param(QStringLiteral("Retorno"));
    return r.isNull() ? 0 : r.toInt();
}
