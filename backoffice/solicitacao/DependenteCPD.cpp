/*
 * Checks the values typed for one dependant or beneficiary and converts the date and number texts
 * they come in. VerificaDependenteCPD runs its checks in a fixed order and returns the first
 * failure, reading dates through DataDigitada and treating an untouched mask as blank. The decimal
 * functions work on integers and text, so percentages are never rounded. PlanosRegraAdicional is
 * the one function here that reads the database; the others depend on their arguments alone.
 */
#include "backoffice/solicitacao/DependenteCPD.h"

#include "core/db/Consulta.h"
#include "core/util/Dinheiro.h"
#include "core/util/Validadores.h"

namespace backoffice {

namespace {

// Passes -1 as the page, because the control to focus is in the dialog and not on a tab of the
// entry form.
Falha falhaDialogoDep(const QString &mensagem, const QString &foco, bool erro = false)
{
    return Falha{mensagem, erro, -1, foco};
}

bool positivoDep(const QString &decimal)
{
    // The sign of the numerator decides; a text that is not a number counts as not positive.
    const auto f = util::FracaoDecimal(decimal);
    return f && f->first > 0;
}

} // namespace

bool TemDigito(const QString &texto)
{
    // A masked edit left blank still holds its separators, such as "  /  /    ", so the presence
    // of a digit tells a typed value from an empty one.
    for (QChar c : texto)
        if (c.isDigit())
            return true;
    return false;
}

QDate DataDigitada(const QString &texto)
{
    if (!TemDigito(texto))
        return {};
    // Needs a complete, existing date: "31/02/2020" and a half-filled mask both come back invalid.
    return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

QString DecimalExato(const QString &texto)
{
    const auto f = util::FracaoDecimal(texto);
    if (!f)
        return QString();
    qint64 num = f->first, den = f->second;
    const bool neg = num < 0;
    if (neg)
        num = -num;
    // The denominator is taken as a power of ten and its zeros are the decimal places: 1250/100
    // gives 2.
    int casas = 0;
    for (qint64 d = den; d > 1; d /= 10)
        ++casas;
    // Drops trailing zeros of the decimal part, so 1250 with 2 places becomes 125 with 1, later
    // "12.5". With no places left it stops, and 100/1 stays "100".
    while (casas > 0 && num % 10 == 0) {
        num /= 10;
        --casas;
    }
    // Pads to one digit more than the places, so there is a digit before the point: 5/100 becomes
    // "005" and then "0.05".
    QString s = QString::number(num).rightJustified(casas + 1, QLatin1Char('0'));
    if (casas > 0)
        s.insert(s.size() - casas, QLatin1Char('.'));
    return neg ? QLatin1Char('-') + s : s;
}

QString DecimalNaTela(const QString &decimal)
{
    const QString d = DecimalExato(decimal);
    if (d.isEmpty())
        return QString();
    QString inteira = d.section(QLatin1Char('.'), 0, 0);
    QString casas = d.section(QLatin1Char('.'), 1);
    // Pads to two places but cuts nothing: "100" shows as "100,00" and "33.333" as "33,333".
    if (casas.size() < 2)
        casas = casas.leftJustified(2, QLatin1Char('0'));
    return inteira + QLatin1Char(',') + casas;
}

Resultado VerificaDependenteCPD(const EntradaDependenteCPD &e, const QDate &hoje, int &nnIdade)
{
    // Cleared first, so a return before the age check leaves 0.
    nnIdade = 0;
    const QString nascimentoInvalido = QStringLiteral("A data de Nascimento Informada é Inválida");
    const QString cpfInvalido = QStringLiteral("O CPF informado é inválido!");
    const QString cpf = util::RetornaNumeros(e.cpf);
    const QDate nascimento = DataDigitada(e.nascimento);
    // Blank passes; only a text with digits that do not form a date fails.
    auto opcionalInvalida = [](const QString &t) { return TemDigito(t) && !DataDigitada(t).isValid(); };

    if (e.nome.trimmed().isEmpty())
        return falhaDialogoDep(QStringLiteral("Informe o Nome do Dependente"), QStringLiteral("edtNomeDependente"));
    if (opcionalInvalida(e.nascimento))
        return falhaDialogoDep(nascimentoInvalido, QStringLiteral("edtNascDepende"));
    if (!cpf.isEmpty() && !util::ValidaCPF(cpf))
        return falhaDialogoDep(cpfInvalido, QStringLiteral("edtCPFDepende"));
    // Coverage makes birth date and CPF mandatory. The tests above let both pass when blank, so
    // they are repeated here without that exception.
    if (e.flCobertura) {
        if (!nascimento.isValid())
            return falhaDialogoDep(nascimentoInvalido, QStringLiteral("edtNascDepende"));
        if (!util::ValidaCPF(cpf))
            return falhaDialogoDep(cpfInvalido, QStringLiteral("edtCPFDepende"));
        if (!e.coberturaEscolhida)
            return falhaDialogoDep(QStringLiteral("Informe a Cobertura"), QStringLiteral("cmbCobertura"));
        if (!positivoDep(e.porcentagem))
            return falhaDialogoDep(QStringLiteral("Informe a Porcentagem da Cobertura"), QStringLiteral("edtPorcentagem"));
        if (!e.responsavelEscolhido)
            return falhaDialogoDep(QStringLiteral("O Responsável pelo Beneficiário é Obrigatório!"),
                         QStringLiteral("cbbBeneficiarioResponsavel"), true);
    }
    if (opcionalInvalida(e.falecimento))
        return falhaDialogoDep(QStringLiteral("A data de Falecimento Informada é Inválida"), QStringLiteral("edtFalecimento"));
    if (opcionalInvalida(e.adesao))
        return falhaDialogoDep(QStringLiteral("A data de Adesão Informada é Inválida"), QStringLiteral("edtAdesao"));
    if (e.adicional && e.qtDependentesSemData > 0 && e.planoExigeDatas)
        return falhaDialogoDep(QStringLiteral("Você terá que informar as datas de nascimento de todos os dependentes para poder "
                                    "adicionar um dependente adicional"),
                     QStringLiteral("edtNomeDependente"), true);
    const QString sms = util::RetornaNumeros(e.sms);
    // Eleven digits are the two of the area code and the nine of a mobile number.
    if (!sms.isEmpty() && sms.size() != 11)
        return falhaDialogoDep(QStringLiteral("Se você digitar o Telefone SMS ele deverá ter o DDD e o nono dígito."),
                     QStringLiteral("edtCdTelefoneSMS"), true);
    // The wider plan set repeats the missing-dates test for plans outside the first set, then also
    // needs this person's own birth date to work out the age.
    if (e.planoRegrasAdicional && e.adicional) {
        if (e.qtDependentesSemData > 0)
            return falhaDialogoDep(QStringLiteral("Você terá que informar as datas de nascimento de todos os dependentes para poder "
                                        "adicionar um dependente adicional!"),
                         QString(), true);
        if (!nascimento.isValid())
            return falhaDialogoDep(QStringLiteral("ATENÇÃO! A data de nascimento é obrigatória para ADICIONAL!"),
                         QStringLiteral("edtNascDepende"));
        nnIdade = util::CalcularIdade(QDateTime(nascimento, QTime(0, 0)), hoje);
        // From 76 on means older than 75, so someone aged exactly 75 passes. The refusal needs two
        // such dependants already counted: with one, a second is still accepted.
        if (nnIdade >= 76 && e.qtdDependestesAcimaIdade >= 2)
            return falhaDialogoDep(QStringLiteral("O Contrato já possui 2 ou mais dependentes acima de 75 Anos!\r"
                                        "Não será permitido adicionar dependente adicional acima de 75!"),
                         QString(), true);
    }
    return {};
}

std::pair<bool, bool> PlanosRegraAdicional(db::Connection *conn, int idServicoUnico)
{
    if (idServicoUnico <= 0)
        return {false, false};
    // A row of one group yields false for the other, so a plan in the first group alone gives
    // "t/f". With no rows bool_or is Null, concat turns it into empty text and the result is "/",
    // which reads as false for both.
    const QString v = db::Volte(QStringLiteral("select concat(bool_or(nmGrupo = 'PlanoAdicionalIdade'), '/',"
                                               " bool_or(nmGrupo = 'PlanoAdicionalIdadeContrato')) as g"
                                               "  from tbgConstanteId where nnValor = :v"
                                               "   and nmGrupo in ('PlanoAdicionalIdade', 'PlanoAdicionalIdadeContrato')"),
                                QStringLiteral("g"), {{QStringLiteral("v"), idServicoUnico}}, QString(), conn)
                          .toString();
    return {v.startsWith(QLatin1Char('t')), v.endsWith(QLatin1Char('t'))};
}

} // namespace backoffice
