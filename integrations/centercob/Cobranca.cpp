/*
 * Checks a typed registration, turns it into the named arguments of a stored procedure, and
 * translates the agency's codes and the pending counters into screen texts. Checking and writing
 * are separate steps: GravaCobranca repeats none of the tests in ValidaCobranca, so a bad date
 * reaching it is written as null instead of being refused. Both read dates through DataDoCampo, so
 * a date that passes the check is the same date that gets stored. No state is kept here between
 * calls, and the database work goes through the TAcao the caller passes in.
 */
#include "integrations/centercob/Cobranca.h"

#include "core/AcaoDetalhe.h"

#include <QRegularExpression>

namespace centercob {

namespace {

// Blank text becomes a null that still carries the string type, so an optional column gets NULL
// and not an empty string. Other text goes trimmed.
QVariant nuloSeVazio(const QString &s)
{
    return s.trimmed().isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(s.trimmed());
}

// An empty, malformed or out-of-range date gives a typed null without any error. Mandatory dates
// therefore depend on ValidaCobranca having run first.
QVariant dataOuNulo(const QString &s)
{
    const QDate d = DataDoCampo(s);
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}

// Drops punctuation and blanks so that masked input is stored as digits alone: "88.010-000"
// becomes "88010000". Text without digits gives an empty result.
QString digitos(const QString &s)
{
    QString r;
    for (QChar ch : s)
        if (ch.isDigit())
            r += ch;
    return r;
}

// The position in this table is the agency's code, counted from 0: code 26 is "Parcela Excluída
// com sucesso". Inserting or removing a line in the middle would shift the text of every later
// code.
const char *const kOcorrencias1[] = {
    "Parcela criada com sucesso - Registro foi aceito",
    "Cidade não pertence a concessionária informada no arquivo - Registro negado",
    "Cep inválido - Registro negado",
    "CPF inválido - Registro negado",
    "CNPJ inválido - Registro negado",
    "Cliente não cadastrado - Registro negado",
    "Vendedor não cadastrado - Registro negado",
    "Vendedor não pertence ao cliente informado - Registro negado",
    "Tipo pessoa inválido - Registro negado",
    "Data de faturamento inválida - Registro negado",
    "Data de vencimento inválida - Registro negado",
    "Data de nascimento inválida - Registro negado",
    "Nome do Titular não informado - Registro negado",
    "Unidade consumidora não informada - Registro negado",
    "Logradouro não informado - Registro negado",
    "Numero do Logradouro não informado - Registro negado",
    "Tipo de cobrança inválido - Registro negado",
    "Valor não informado - Registro negado",
    "Erro ao incluir parcela - Registro negado",
    "Terceiro já é mensalista - Registro negado",
    "Erro ao incluir mensalista - Registro negado",
    "Cidade não cadastrada na centercob - Registro negado",
    "Data de Vencimento não encontrado na tabela de faturamento - Registro negado",
    "Unidade consumidora inválida - Registro negado",
    "Erro ao cancelar parcela - Registro negado",
    "Concessionária não informada - Registro negado",
    "Parcela Excluída com sucesso",
    "Não foi encontrada parcela para exclusão",
    "Parcela alterada com sucesso",
    "Não foi encontrada a parcela para alteração",
    "Número do documento não foi informado",
    "Erro ao alterar parcela",
    "Não Existe numero da sorte cadastrado",
    "Dados do endereço incompletos para gerar número da sorte",
    "Número do cartão de crédito inválido",
    "Número do código de segurança do cartão de crédito inválido",
    "Validade do cartão de crédito inválido",
    "Erro ao cadastrar a parcela",
    "Parcela do cartão de crédito efetuada com sucesso",
    "Tipo de cobrança sem cancelamento por arquivo",
    "Tipo de cobrança sem alteração por arquivo",
    "Para este tipo de cobrança não é permitido parcelas com valores diferentes",
    "Erro devido a duplicidade",
    "Nr de dias úteis não permitido",
};

// Here the codes start at 1, so the first text belongs to code 1 and TextoOcorrencia subtracts one
// to find it.
const char *const kOcorrencias2[] = {
    "FATURADO (DATA OCORRENCIA = DATA DO FATURAMENTO)",
    "PAGO (DATA OCORRENCIA = DATA DO PAGAMENTO)",
    "REEMBOLSADO (DATA OCORRENCIA = DATA DO REEMBOLSO)",
    "EXCLUIDO (DATA OCORRENCIA = DATA DA EXCLUSÃO)",
    "CANCELADO (DATA OCORRENCIA = DATA DO CANCELAMENTO)",
    "PARCELA ENVIADA PARA CONCESSIONARIA (DATA OCORRENCIA = DATA DO ENVIO)",
    "PARCELA NOVA (DATA OCORRENCIA = DATA DE VENCIMENTO)",
    "REPASSE FATURADO (DATA OCORRENCIA = DATA DO REPASSE)",
    "REPASSE PAGO (DATA OCORRENCIA = DATA DO REPASSE)",
    "REPASSE REEMBOLSADO (DATA OCORRENCIA = DATA DO REPASSE)",
    "REPASSE CANCELADO (DATA OCORRENCIA = DATA DO REPASSE)",
};

} // namespace

QDate DataDoCampo(const QString &texto)
{
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // The year limits catch typing slips that are still real calendar dates, such as "01/01/0024".
    // A day that does not exist, such as "31/02/2024", is already invalid after the parse.
    if (!d.isValid() || d.year() < 1900 || d.year() > 2100)
        return QDate();
    return d;
}

// Stops at the first failure, so the order of the tests decides which field the user is sent to.
// The tests in the middle depend on the kind of charge; the ones before and after apply to all
// kinds.
std::optional<TRecusaCobranca> ValidaCobranca(const TCobranca &c)
{
    // The comparison is made in whole cents, so zero and negative amounts are both refused.
    if (c.vlParcela.emCentavos() <= 0)
        return TRecusaCobranca{CampoCobranca::Valor, QStringLiteral("O valor da parcela é inválido.")};
    if (!DataDoCampo(c.dtVencimentoPrimeira).isValid())
        return TRecusaCobranca{CampoCobranca::VencimentoPrimeira, QStringLiteral("O vencimento da primeira parcela é inválido.")};
    if (c.cdCEP.trimmed().isEmpty())
        return TRecusaCobranca{CampoCobranca::Cep, QStringLiteral("O CEP é obrigatório.")};
    // An energy bill needs its own two dates but no concessionaire code, because GravaCobranca
    // fills that in for this kind.
    if (c.cdTipoCobranca == QLatin1String("E")) {
        if (!DataDoCampo(c.dtFaturamento).isValid())
            return TRecusaCobranca{CampoCobranca::DataLeitura, QStringLiteral("A data de leitura é inválida.")};
        if (!DataDoCampo(c.dtVencimento).isValid())
            return TRecusaCobranca{CampoCobranca::VencimentoConta, QStringLiteral("O vencimento da conta é inválido.")};
    } else if (c.cdTipoCobranca == QLatin1String("C")) {
        // The card's validity has no day, so the first of the month is put in front to reuse the
        // date parser: "12/2027" is tested as "01/12/2027", while "13/2027" fails.
        if (!DataDoCampo(QStringLiteral("01/") + c.dsValidadeCartao).isValid())
            return TRecusaCobranca{CampoCobranca::ValidadeCartao, QStringLiteral("O vencimento o cartão é inválido.")};
        if (c.cdConcessionaria.trimmed().isEmpty())
            return TRecusaCobranca{CampoCobranca::Bandeira, QStringLiteral("Selecione a bandeira.")};
    } else if (c.cdConcessionaria.trimmed().isEmpty()) {
        // Any kind other than "E" and "C" lands here, where the concessionaire field holds the
        // bank code.
        return TRecusaCobranca{CampoCobranca::Banco, QStringLiteral("Selecione o banco.")};
    }
    // An id of zero or less means that no contract has been chosen.
    if (c.idContrato <= 0)
        return TRecusaCobranca{CampoCobranca::Contrato, QStringLiteral("Selecione o contrato.")};
    return std::nullopt;
}

std::optional<QString> DigitoAgencia(int banco, const QString &agencia)
{
    // An empty string is a real answer (clear the digit field), unlike nullopt, which tells the
    // caller that nothing was computed. The two must not be merged.
    if (banco == 36 || banco == 54 || banco == 55)
        return QString();
    if (banco != 30)
        return std::nullopt;
    const QString digitada = agencia.trimmed();
    // Padding does not shorten a longer number, and the weight 5 - i would go on to 1 and 0 for a
    // fifth and sixth digit, so more than four characters are refused here.
    if (digitada.isEmpty() || digitada.size() > 4)
        return std::nullopt;
    // The weights belong to a four-digit agency: a shorter one is the same agency with zeros on the left.
    const QString ag = digitada.rightJustified(4, QLatin1Char('0'));
    // For "1234" the sum is 1*5 + 2*4 + 3*3 + 4*2 = 30, the remainder is 8 and the digit is "3".
    // For "123", read as "0123", the sum is 16, the remainder 5 and the digit "6".
    int soma = 0;
    for (int i = 0; i < ag.size(); ++i) {
        if (!ag[i].isDigit())
            return std::nullopt;
        soma += ag[i].digitValue() * (5 - i);
    }
    const int r = soma % 11;
    if (r == 0)
        return QStringLiteral("0");
    // A remainder of 1 would give 10, which does not fit in one character, hence the "X"; agency
    // "0006" has the sum 12 and ends here.
    if (r == 1)
        return QStringLiteral("X");
    // The remainder is now between 2 and 10, so the result is a single digit from 9 down to 1.
    return QString::number(11 - r);
}

QString TextoOcorrencia(int layout, int codigo)
{
    // The limits come from the table's own size, so a text added at the end is found without a
    // change here. Negative codes and unknown layouts fall through to the empty string.
    if (layout == 1 && codigo >= 0 && codigo < int(std::size(kOcorrencias1)))
        return QString::fromUtf8(kOcorrencias1[codigo]);
    if (layout == 2 && codigo >= 1 && codigo <= int(std::size(kOcorrencias2)))
        return QString::fromUtf8(kOcorrencias2[codigo - 1]);
    return QString();
}

QString TextoPendentes(char tipo, int quantidade)
{
    // Any kind other than 'I' and 'A' is worded as cancelled.
    const QString palavra = tipo == 'I' ? QStringLiteral("cadastrada") : tipo == 'A' ? QStringLiteral("alterada")
                                                                                     : QStringLiteral("cancelada");
    if (quantidade <= 0)
        return QStringLiteral("Não existem cobranças %1s.").arg(palavra);
    if (quantidade == 1)
        return QStringLiteral("Existe 1 cobranças %1.").arg(palavra);
    return QStringLiteral("Existem %1 cobrança %2s.").arg(quantidade).arg(palavra);
}

// Insert and update share one argument list; they differ in the direction of idCobranca and in the
// procedure called. The caller's registration is changed only after an insert, when it receives
// its new key.
void GravaCobranca(TAcao &a, TCobranca &c, const QString &chaveSegredos)
{
    // A key of zero or less marks a registration not stored yet. The same flag chooses the
    // parameter's direction, the procedure and whether the key is read back, so the three stay in
    // step.
    const bool inclui = c.idCobranca <= 0;
    // Reduced to one capital letter before it is stored and before it is compared with "E" below.
    const QString tipo = c.cdTipoCobranca.left(1).toUpper();
    QList<db::ArgProc> args;
    if (inclui)
        args << db::ArgProc{QStringLiteral("idCobranca"), QVariant(), db::ParamDir::Out};
    else
        args << db::ArgProc{QStringLiteral("idCobranca"), c.idCobranca};
    // A null card number means "keep what is stored", so it is kept apart from a typed one here
    // and in the argument list. Sending it through nuloSeVazio would turn an erased number into
    // "keep".
    const QString cartao = c.nnCartaoCredito.isNull() ? QString() : digitos(c.nnCartaoCredito.toString());
    // Some arguments do not mirror a field of their own: the holder's name also fills nmFantasia,
    // the contract's code fills both nnAutorizacao and nnCliente, an energy bill gets the fixed
    // code "73" whatever the field holds, and qtParcelas and flSeguroVidaComSorte are constants.
    // nnCobranca and dtGeracao go as typed nulls.
    args << db::ArgProc{QStringLiteral("nnCobranca"), QVariant(QMetaType::fromType<int>())}
         << db::ArgProc{QStringLiteral("idContrato"), c.idContrato}
         << db::ArgProc{QStringLiteral("dtGeracao"), QVariant(QMetaType::fromType<QDateTime>())}
         << db::ArgProc{QStringLiteral("cdTipoCobranca"), tipo}
         << db::ArgProc{QStringLiteral("nnUnidadeConsumidora"), nuloSeVazio(QString(c.nnUnidadeConsumidora).remove(QLatin1Char('-')))}
         << db::ArgProc{QStringLiteral("dtFaturamento"), dataOuNulo(c.dtFaturamento)}
         << db::ArgProc{QStringLiteral("dtVencimento"), dataOuNulo(c.dtVencimento)}
         << db::ArgProc{QStringLiteral("flPessoaFisica"), c.flPessoaFisica}
         << db::ArgProc{QStringLiteral("nmTitularConta"), c.nmTitularConta.trimmed()}
         << db::ArgProc{QStringLiteral("nmFantasia"), c.nmTitularConta.trimmed()}
         << db::ArgProc{QStringLiteral("nmRazaoSocial"), nuloSeVazio(c.nmRazaoSocial)}
         << db::ArgProc{QStringLiteral("cdCPFCNPJTitular"), nuloSeVazio(digitos(c.cdCPFCNPJTitular))}
         << db::ArgProc{QStringLiteral("cdRGInscEst"), nuloSeVazio(c.cdRGInscEst)}
         << db::ArgProc{QStringLiteral("dtNascimento"), dataOuNulo(c.dtNascimento)}
         << db::ArgProc{QStringLiteral("dsEMail"), nuloSeVazio(c.dsEMail)}
         << db::ArgProc{QStringLiteral("dsEndereco"), nuloSeVazio(c.dsEndereco)}
         << db::ArgProc{QStringLiteral("nnEndereco"), nuloSeVazio(c.nnEndereco)}
         << db::ArgProc{QStringLiteral("nmBairro"), nuloSeVazio(c.nmBairro)}
         << db::ArgProc{QStringLiteral("nmCidade"), nuloSeVazio(c.nmCidade)}
         << db::ArgProc{QStringLiteral("cdUF"), nuloSeVazio(c.cdUF)}
         << db::ArgProc{QStringLiteral("cdCEP"), digitos(c.cdCEP)}
         << db::ArgProc{QStringLiteral("cdConcessionaria"), tipo == QLatin1String("E") ? QStringLiteral("73") : c.cdConcessionaria}
         << db::ArgProc{QStringLiteral("dsComplemento"), nuloSeVazio(c.dsComplemento)}
         << db::ArgProc{QStringLiteral("dsTelefone1"), nuloSeVazio(digitos(c.dsTelefone1))}
         << db::ArgProc{QStringLiteral("dsTelefone2"), nuloSeVazio(digitos(c.dsTelefone2))}
         << db::ArgProc{QStringLiteral("dsCelular"), nuloSeVazio(digitos(c.dsCelular))}
         << db::ArgProc{QStringLiteral("nmPai"), nuloSeVazio(c.nmPai)}
         << db::ArgProc{QStringLiteral("nmMae"), nuloSeVazio(c.nmMae)}
         << db::ArgProc{QStringLiteral("dtVencimentoPrimeira"), dataOuNulo(c.dtVencimentoPrimeira)}
         << db::ArgProc{QStringLiteral("vlParcela"), c.vlParcela.paraVariant()}
         << db::ArgProc{QStringLiteral("qtParcelas"), 0}
         << db::ArgProc{QStringLiteral("nnAutorizacao"), nuloSeVazio(c.nnCliente)}
         << db::ArgProc{QStringLiteral("nnCliente"), nuloSeVazio(c.nnCliente)}
         << db::ArgProc{QStringLiteral("nnAgencia"), nuloSeVazio(c.nnAgencia)}
         << db::ArgProc{QStringLiteral("nnDigitoAgencia"), nuloSeVazio(c.nnDigitoAgencia)}
         << db::ArgProc{QStringLiteral("nnConta"), nuloSeVazio(c.nnConta)}
         << db::ArgProc{QStringLiteral("nnDigitoConta"), nuloSeVazio(c.nnDigitoConta)}
         << db::ArgProc{QStringLiteral("cdOperacaoConta"), nuloSeVazio(c.cdOperacaoConta)}
         << db::ArgProc{QStringLiteral("flSeguroVidaComSorte"), false}
         << db::ArgProc{QStringLiteral("nnCartaoCredito"),
                        c.nnCartaoCredito.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(cartao)}
         << db::ArgProc{QStringLiteral("cdSegurancaCartao"),
                        c.cdSegurancaCartao.isNull() ? QVariant(QMetaType::fromType<QString>())
                                                     : QVariant(c.cdSegurancaCartao.toString().trimmed())}
         << db::ArgProc{QStringLiteral("dsValidadeCartao"), nuloSeVazio(c.dsValidadeCartao)}
         << db::ArgProc{QStringLiteral("flVencimentoUtil"), c.flVencimentoUtil}
         << db::ArgProc{QStringLiteral("nnDiasUteis"), c.nnDiasUteis}
         << db::ArgProc{QStringLiteral("dsChaveSegredo"), chaveSegredos}
         << db::ArgProc{QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out};
    const QVariantMap r = a.proc(inclui ? QStringLiteral("SPIcntCobranca") : QStringLiteral("SPUcntCobranca"), args);
    // Without the key stored here, a second save of the same object would insert another
    // registration instead of updating this one.
    if (inclui)
        c.idCobranca = r.value(QStringLiteral("idCobranca")).toInt();
}

// Needs the key alone; the registration's other data is not sent.
void CancelaCobranca(TAcao &a, int idCobranca)
{
    a.proc(QStringLiteral("SPDcntCobranca"), {{QStringLiteral("idCobranca"), idCobranca},
                                              {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
}

} // namespace centercob
