/*
 * Turns a boleto record into the JSON request bodies of two bank APIs: an Itaú registration, a BV
 * registration and a BV write-off. Each public function reads a BoletoPix or plain arguments,
 * builds nested JsonOrdenado objects in the order the members must appear, and returns the text as
 * bytes with a closing newline. The helpers clean and cut free text, format dates and check the
 * agreement number while the body is being built, so bad input throws before there is anything to
 * send. Nothing is kept between calls.
 */
#include "banking/webapi/CorposRequisicao.h"

#include "banking/webapi/JsonOrdenado.h"
#include "banking/webapi/TextosApi.h"

#include <stdexcept>

namespace webapi {

// The literal holds accented UTF-8 text, so a reader has to convert it with QString::fromUtf8, as
// registroOnline does; fromLatin1 would garble "ê".
const char *const kLinha2Padrao =
    "Acesse nosso site ou redes sociais e veja por que somos o maior e melhor plano de assistência familiar do Brasil.";

namespace {

// An invalid QDate gives an empty string here, not an error, so a missing date reaches the body as
// an empty member.
QString dataIso(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// The quotes around T make it a literal in Qt's format string. No zone offset is written: the time
// goes out exactly as the QDateTime holds it.
QString dataHoraBV(const QDateTime &d) { return d.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")); }

QString enderecoLimpo(const BoletoPix &b, int tamanho)
{
    // The limit counts street, ", " and number together, because the cut comes after the join.
    // Itaú passes 45 and BV 60.
    return cortaString(substituirCaracteres(b.Endereco) + QStringLiteral(", ") + substituirCaracteres(b.Numero), tamanho);
}

// The result is written through numero(), that is, without JSON quotes, so anything but digits
// would break the body. " 1234 " gives 1234, while "12-3" and an empty text throw.
QByteArray numeroConvenio(const QString &cdEmpresa)
{
    const QString c = cdEmpresa.trimmed();
    bool ok = !c.isEmpty();
    // QChar::isDigit also accepts digits of other scripts, which toLatin1 could not represent; the
    // test against 128 leaves just 0 to 9.
    for (const QChar ch : c)
        ok = ok && ch.isDigit() && ch.unicode() < 128;
    if (!ok)
        throw std::invalid_argument("Número do convênio da conta inválido: informe apenas dígitos.");
    return c.toLatin1();
}

// States "no fine", "no discount" or "no interest": code and value are 0, yet the date is still
// filled with the one the caller passes.
JsonOrdenado instrucaoZerada(const QString &data)
{
    return JsonOrdenado().inteiro(QStringLiteral("instrucao"), 0).texto(QStringLiteral("data"), data)
        .objeto(QStringLiteral("Valor"), JsonOrdenado().inteiro(QStringLiteral("valor"), 0));
}

} // namespace

QByteArray corpoBoletoItau(const BoletoPix &b, const QDate &emissao, bool comSacadorAvalista)
{
    // Exactly "F" selects the CPF member; any other value, an empty one included, is sent under
    // the CNPJ member name.
    const bool fisica = b.TipoPessoa == QLatin1String("F");
    // Used twice below: the body carries a single title, so the total and that title's own value
    // must be the same text.
    const QString valor = valorTextoItau(b.ValorNominal);
    const JsonOrdenado pessoa =
        JsonOrdenado()
            .texto(QStringLiteral("nome_pessoa"), cortaString(substituirCaracteres(b.Nome), 50))
            .objeto(QStringLiteral("tipo_pessoa"),
                    JsonOrdenado()
                        .texto(QStringLiteral("codigo_tipo_pessoa"), b.TipoPessoa)
                        .texto(fisica ? QStringLiteral("numero_cadastro_pessoa_fisica")
                                      : QStringLiteral("numero_cadastro_nacional_pessoa_juridica"),
                               b.CpfCnpj));
    const JsonOrdenado endereco =
        JsonOrdenado()
            .texto(QStringLiteral("nome_logradouro"), enderecoLimpo(b, 45))
            .texto(QStringLiteral("nome_bairro"), cortaString(substituirCaracteres(b.Bairro), 15))
            .texto(QStringLiteral("nome_cidade"), cortaString(substituirCaracteres(b.Cidade), 20))
            .texto(QStringLiteral("sigla_UF"), b.UF)
            .texto(QStringLiteral("numero_CEP"), b.CEP);
    const JsonOrdenado pagador =
        JsonOrdenado().objeto(QStringLiteral("pessoa"), pessoa).objeto(QStringLiteral("endereco"), endereco);

    // Built in steps because members keep the order of the calls: the optional guarantor has to
    // fall between "pagador" and "dados_individuais_boleto". Moving the condition would change the
    // layout of the body.
    JsonOrdenado dado;
    dado.texto(QStringLiteral("tipo_boleto"), QStringLiteral("a vista"))
        .texto(QStringLiteral("codigo_carteira"), b.CdCarteira)
        .texto(QStringLiteral("valor_total_titulo"), valor)
        .texto(QStringLiteral("codigo_especie"), b.CdEspecie)
        .texto(QStringLiteral("data_emissao"), dataIso(emissao))
        .objeto(QStringLiteral("pagador"), pagador);
    if (comSacadorAvalista && b.CdEspecie == QLatin1String("33"))
        dado.objeto(QStringLiteral("sacador_avalista"), pagador);
    // The list has one element. Two internal keys travel in it: the boleto id as text for the
    // beneficiary's use, and the invoice id at width 10 as the beneficiary's own number.
    dado.lista(QStringLiteral("dados_individuais_boleto"),
               {JsonOrdenado()
                    .texto(QStringLiteral("numero_nosso_numero"), b.NossoNumero)
                    .texto(QStringLiteral("data_vencimento"), dataIso(b.DataVencimento))
                    .texto(QStringLiteral("texto_uso_beneficiario"), b.IdBoleto)
                    .texto(QStringLiteral("valor_titulo"), valor)
                    .texto(QStringLiteral("texto_seu_numero"), zeros(b.IdFatura, 10))
                    .texto(QStringLiteral("data_limite_pagamento"), dataIso(dataLimitePagamento(b.DataVencimento)))})
        .lista(QStringLiteral("lista_mensagem_cobranca"),
               {JsonOrdenado().texto(QStringLiteral("mensagem"), b.Linha1).texto(QStringLiteral("mensagem"), b.Linha2)});

    // flSimulacao alone decides between a trial and a real registration; registroOnline sets it to
    // false. The newline is appended after json() and so counts in the body's length.
    return JsonOrdenado()
               .texto(QStringLiteral("etapa_processo_boleto"),
                      b.flSimulacao ? QStringLiteral("simulacao") : QStringLiteral("efetivacao"))
               .objeto(QStringLiteral("beneficiario"), JsonOrdenado().texto(QStringLiteral("id_beneficiario"), b.IdBeneficiario))
               .objeto(QStringLiteral("dado_boleto"), dado)
               .objeto(QStringLiteral("dados_qrcode"), JsonOrdenado().texto(QStringLiteral("chave"), b.CdChavePIX))
               .json() +
           '\n';
}

QByteArray corpoBoletoBV(const BoletoPix &b, const QDateTime &emissao)
{
    // The due date is a plain date but is sent with a time, so midnight is added: 10 May 2024
    // becomes "2024-05-10T00:00:00". The three zeroed instructions reuse this text.
    const QString vencimento = dataHoraBV(QDateTime(b.DataVencimento, QTime(0, 0)));
    JsonOrdenado titulo;
    // Here "valor" goes out as a JSON number from valorJson, whereas the Itaú body sends its
    // values as text. "seuNumero" is the invoice id without the padding used for Itaú.
    titulo.texto(QStringLiteral("bolepix"), QStringLiteral("S"))
        .texto(QStringLiteral("especie"), b.CdEspecie)
        .texto(QStringLiteral("seuNumero"), b.IdFatura)
        .texto(QStringLiteral("dataVencimento"), vencimento)
        .numero(QStringLiteral("valor"), valorJson(b.ValorNominal))
        .inteiro(QStringLiteral("tipoProtesto"), 2)
        .inteiro(QStringLiteral("quantidadeDiasProtesto"), 0)
        .inteiro(QStringLiteral("valorAbatimento"), 0)
        .objeto(QStringLiteral("multa"), instrucaoZerada(vencimento))
        .objeto(QStringLiteral("desconto"), instrucaoZerada(vencimento))
        .objeto(QStringLiteral("mora"), instrucaoZerada(vencimento))
        .texto(QStringLiteral("dataEmissao"), dataHoraBV(emissao))
        .texto(QStringLiteral("determinacaoAceite"), QStringLiteral("N"))
        .inteiro(QStringLiteral("quantidadePagamentoParcial"), 0)
        .inteiro(QStringLiteral("tipoBaixaAutomatica"), 1)
        .inteiro(QStringLiteral("prazoDiasBaixaAutomatica"), 180)
        .inteiro(QStringLiteral("recebeValorDivergente"), 3)
        .inteiro(QStringLiteral("tipoEmissao"), 1);
    // An agreement number that is not all digits makes numeroConvenio throw here, so no partial
    // body is returned. The payer's CPF or CNPJ shares one member, "numeroInscricao", with no
    // person type beside it.
    return JsonOrdenado()
               .numero(QStringLiteral("numeroConvenio"), numeroConvenio(b.CdEmpresa))
               .texto(QStringLiteral("identificadorNossoNumero"), b.NossoNumero)
               .objeto(QStringLiteral("beneficiarioOriginal"),
                       JsonOrdenado().texto(QStringLiteral("tipo"), QStringLiteral("J"))
                           .texto(QStringLiteral("numeroDocumento"), b.CpfCnpjEmissor))
               .objeto(QStringLiteral("pagador"),
                       JsonOrdenado()
                           .texto(QStringLiteral("indicadorManutencao"), QStringLiteral("1"))
                           .texto(QStringLiteral("numeroInscricao"), b.CpfCnpj)
                           .texto(QStringLiteral("nome"), cortaString(substituirCaracteres(b.Nome), 50))
                           .texto(QStringLiteral("nomeFantasia"), QString())
                           .texto(QStringLiteral("logradouro"), enderecoLimpo(b, 60))
                           .texto(QStringLiteral("bairro"), cortaString(substituirCaracteres(b.Bairro), 30))
                           .texto(QStringLiteral("cidade"), cortaString(substituirCaracteres(b.Cidade), 30))
                           .texto(QStringLiteral("estado"), b.UF)
                           .texto(QStringLiteral("cep"), b.CEP))
               .objeto(QStringLiteral("sacadorAvalista"),
                       JsonOrdenado()
                           .texto(QStringLiteral("tipoIdentificacao"), QStringLiteral("2"))
                           .texto(QStringLiteral("identificacao"), QStringLiteral("00000000000000"))
                           .texto(QStringLiteral("nome"), b.NomeSacadorAvalista))
               .objeto(QStringLiteral("titulo"), titulo)
               .json() +
           '\n';
}

QByteArray corpoCancelamentoBV(const QString &cdEmpresa, const QString &nossoNumero)
{
    // The bank finds the title by agreement and number together, so both must be written as at
    // registration: the same numeroConvenio check, and the number in the same ten-digit form,
    // which the caller supplies.
    return JsonOrdenado()
               .numero(QStringLiteral("numeroConvenio"), numeroConvenio(cdEmpresa))
               .texto(QStringLiteral("identificadorNossoNumero"), nossoNumero)
               .objeto(QStringLiteral("instrucao"), JsonOrdenado().inteiro(QStringLiteral("codInstrucao"), 2))
               .json() +
           '\n';
}

} // namespace webapi
