/*
 * Decides whether a queued sale can be attended and turns its values into what the contract window
 * needs. TVendaContrato::De reads a row through a lookup by column name, and PreparaContrato
 * derives the window's dates, list positions and flags from the result without touching the
 * database. TitularDaVenda and LigaVendaAoContrato do the server side through stored procedures on
 * the connection they are given. The rules on operation ids are small predicates, and
 * PreparaContrato reuses the renewal one.
 */
#include "backoffice/atendimento/ConversaoVenda.h"

#include "core/db/StoredProc.h"
#include "core/util/Textos.h"

namespace atendimento {

// The checks run in a fixed order and the first that fails gives the text, so a sale with several
// unpaid invoices shows one reason at a time.
QString RecusaAtendimentoVenda(const TSituacaoVendaFila &s)
{
    // A sale without any adhesion invoice shows "N" as one whose adhesion is unpaid.
    if (s.AdesaoPaga.trimmed() == QLatin1String("N"))
        return QStringLiteral("Não é Possivel Atender um Pré-Contrato caso a Fatura de Adesão Não Tenha Sido Paga!");
    const QString inicio = QStringLiteral("Não é Possivel Atender Essa Solicitação de ") + s.nmOperacao + QStringLiteral("!\r");
    if (s.PEAPaga.trimmed() == QLatin1String("N"))
        return inicio + QStringLiteral("As ") + s.QtdFaturaAtualizar + QStringLiteral(" Primeiras Fatura Não Tenha Sido Paga");
    // Both conditions are needed: with the flag at "1" and a count of 0 the sale is refused, while
    // with the flag at "0" the count is not looked at.
    if (s.flExigeBaixaEfetivacao.trimmed() == QLatin1String("1") && s.QtdEfetivacaoPaga <= 0)
        return inicio + QStringLiteral("A Fatura de Efetivação Não se encontra Paga");
    return QString();
}

bool VendaAlteraContrato(int idOperacao)
{
    // Accepts 6, 7, 8, 9 and 11; 10 lies outside the range and is not an alteration.
    return (idOperacao >= 6 && idOperacao <= 9) || idOperacao == 11;
}

bool VendaRenovaContrato(int idOperacao) { return idOperacao == 7 || idOperacao == 9; }

bool AvisaConvenioEmpresa(int idOperacao, int idConvenioEmpresa)
{
    // Operation 9 gives no warning, although VendaRenovaContrato counts it as a renewal.
    return idConvenioEmpresa > 0 && (idOperacao == 5 || idOperacao == 7);
}

QString TextoConvenioEmpresa()
{
    return QStringLiteral("Trata-se de um plano com Convenio Empresarial.\rVerificar se a funcional foi anexada!");
}

TVendaContrato TVendaContrato::De(const std::function<QVariant(const QString &)> &valor)
{
    auto i = [&](const char *c) { return valor(QString::fromLatin1(c)).toInt(); };
    auto b = [&](const char *c) { return valor(QString::fromLatin1(c)).toBool(); };
    auto s = [&](const char *c) { return valor(QString::fromLatin1(c)).toString(); };
    TVendaContrato v;
    v.idVenda = i("idVenda");
    v.idPessoa = i("idPessoa");
    // A null here means a natural person; a plain toBool would read it as false and turn the buyer
    // into a company.
    const QVariant pf = valor(QStringLiteral("flPessoaFisica"));
    v.flPessoaFisica = pf.isNull() ? true : pf.toBool();
    v.dtVenda = valor(QStringLiteral("dtVenda")).toDateTime();
    v.idFuncionario = i("idFuncionario");
    v.Funcionario = s("Funcionario");
    v.nnDiaPgto = i("nnDiaPgto");
    v.flGeraBoleto = b("flGeraBoleto");
    v.flDomicilio = b("flDomicilio");
    v.nnAssinaturaEletronica = i("nnAssinaturaEletronica");
    v.cdCPF = s("cdCPF");
    v.dtNascimento = valor(QStringLiteral("dtNascimento")).toDate();
    v.QtdZeraCarencia = i("QtdZeraCarencia");
    v.flCarenciaReduzida = b("flCarenciaReduzida");
    v.nnQtdDias = i("nnQtdDias");
    v.idConvenioEmpresa = i("idConvenioEmpresa");
    v.idConvenio = i("idConvenio");
    v.cdContrato = s("cdContrato");
    v.dsOBS = s("dsOBS");
    v.idFilial = i("idFilial");
    v.idMotivoCompra = i("idMotivoCompra");
    v.idUltimaPublicidade = i("idUltimaPublicidade");
    v.idLogradouro = i("idLogradouro");
    // The column is named differently from the field, so a search for idTipoContrato alone misses
    // where the value comes from.
    v.idTipoContrato = i("idTipoContratoVenda");
    v.idLogradouroVenda = i("idLogradouroVenda");
    // The address parts are trimmed here because EnderecoDigitado tests them with isEmpty, and a
    // blank-filled column would otherwise leave an empty piece between separators.
    v.dsEndereco = s("dsEndereco").trimmed();
    v.nnNumero = s("nnNumero").trimmed();
    v.dsComplemento = s("dsComplemento").trimmed();
    v.dsPontoRef = s("dsPontoRef").trimmed();
    v.nmBairro = s("nmBairro").trimmed();
    v.nmCidade = s("nmCidade").trimmed();
    v.cdCEP = s("cdCEP").trimmed();
    v.nnNumeroCobra = s("nnNumeroCobra").trimmed();
    v.dsComplementoCobra = s("dsComplementoCobra").trimmed();
    v.dsPontoRefCobra = s("dsPontoRefCobra").trimmed();
    return v;
}

// Empty parts are skipped along with their separators: street "Rua A", number "10", no district,
// city "Santos" and no postal code give "Rua A, 10 - Santos".
QString TVendaContrato::EnderecoDigitado() const
{
    QStringList partes;
    QString rua = dsEndereco;
    if (!nnNumero.isEmpty())
        rua += (rua.isEmpty() ? QString() : QStringLiteral(", ")) + nnNumero;
    for (const QString &p : {rua, nmBairro, nmCidade})
        if (!p.isEmpty())
            partes << p;
    if (!cdCEP.isEmpty())
        partes << QStringLiteral("CEP ") + cdCEP;
    return partes.join(QStringLiteral(" - "));
}

TPreparoContrato PreparaContrato(const TVendaContrato &v, int idOperacao)
{
    TPreparoContrato p;
    p.dtAdesao = v.dtVenda.date().toString(QStringLiteral("dd/MM/yyyy"));
    p.hora = v.dtVenda.time().toString(QStringLiteral("hh:mm"));
    // Turns a day into a zero-based position: day 10 gives 9, while 0 or 32 gives -1, which
    // selects nothing.
    p.idxVencimento = v.nnDiaPgto >= 1 && v.nnDiaPgto <= 31 ? v.nnDiaPgto - 1 : -1;
    p.idxAssinatura = v.nnAssinaturaEletronica;
    p.boleto = v.flGeraBoleto;
    p.domicilio = v.flDomicilio;
    p.renovacao = VendaRenovaContrato(idOperacao);
    if (v.QtdZeraCarencia > 0) {
        p.zeraCarencia = true;
        p.dtCarencia = p.dtAdesao;
    }
    // Comes after the zeroed case on purpose: when both apply, the reduced date replaces the
    // sale's date. A sale of 01/03/2025 with 30 days gives 31/03/2025.
    if (v.flCarenciaReduzida) {
        p.zeraCarencia = true;
        p.dtCarencia = v.dtVenda.date().addDays(v.nnQtdDias).toString(QStringLiteral("dd/MM/yyyy"));
    }
    p.cdContrato = v.cdContrato.trimmed();
    p.dsObservacao = v.dsOBS.trimmed();
    return p;
}

int TitularDaVenda(int idVenda, db::Connection *conn)
{
    db::StoredProc sp(QStringLiteral("SPUcomVendaTitular"), conn);
    sp.setMensagemRecusa(QStringLiteral("Não foi possível registrar o titular da venda!"));
    const QVariantMap r = sp.executa({{QStringLiteral("idVenda"), idVenda},
                                      {QStringLiteral("idPessoa"), QVariant(), db::ParamDir::Out},
                                      {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    // The holder comes back in the output parameter; a null there would read as 0.
    return r.value(QStringLiteral("idPessoa")).toInt();
}

void LigaVendaAoContrato(int idVenda, int idContrato, int idTipoVenda, db::Connection *conn)
{
    db::StoredProc sp(QStringLiteral("SPUcdContratoVenda2"), conn);
    sp.setMensagemRecusa(QStringLiteral("Não foi possível usar o contrato na venda!"));
    sp.executa({{QStringLiteral("idVenda"), idVenda},
                {QStringLiteral("idContrato"), idContrato},
                {QStringLiteral("idTipoVenda"), idTipoVenda},
                {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
}

QString NomeExibidoArquivoVenda(const QString &nmArquivo)
{
    const QString n = nmArquivo.trimmed();
    // Comparing four letters without regard to case covers both http and https addresses.
    if (n.left(4).compare(QLatin1String("http"), Qt::CaseInsensitive) == 0)
        return util::ObterNomeArquivoDaUrl(n, true);
    // Skips 16 characters, the 15 of the stamp plus the dash; a name of 16 characters or fewer
    // comes out empty.
    return n.mid(16).trimmed();
}

} // namespace atendimento
