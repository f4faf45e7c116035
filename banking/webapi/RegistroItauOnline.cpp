/*
 * Carries a boleto through its online registration at the Itaú API and settles what happens to it
 * afterwards. registraBoletoItauOnline reads the credential, obtains a token, fills the record
 * with boletoPixItau, posts it, and has RespostaDoBanco copy the outcome out of that same record.
 * concluiRegistroOnline knows nothing of the bank: it runs the three callbacks it is given in a
 * fixed order and turns their exceptions into the error text of the answer.
 */
#include "banking/webapi/RegistroItauOnline.h"

#include "banking/webapi/TextosApi.h"

#include <exception>

namespace webapi {

BoletoPix boletoPixItau(const DadosBoletoItau &d)
{
    BoletoPix b;
    b.flSimulacao = false;
    // The account loses its hyphen before padding, so "12345-6" becomes "123456" and then
    // "00123456", appended to the branch.
    b.IdBeneficiario = d.agencia.trimmed() + zeros(d.conta.trimmed().remove(QLatin1Char('-')), 8);
    b.IdBoleto = QString::number(d.idBoleto);
    b.IdFatura = QString::number(d.idFatura);
    b.CdCarteira = d.carteira.trimmed();
    b.CdEspecie = zeros(d.nnEspecieDoc, 2);
    b.CdChavePIX = d.chavePix;
    b.SeuNumero = b.IdFatura;
    b.NossoNumero = zeros(d.nossoNumero, 8);
    b.ValorNominal = d.valor;
    b.DataVencimento = d.vencimento;
    b.TipoPessoa = d.pessoaFisica ? QStringLiteral("F") : QStringLiteral("J");
    b.CpfCnpj = d.cpfCnpj;
    b.Nome = d.nome;
    b.Numero = d.numero;
    b.Endereco = d.endereco.trimmed();
    b.Bairro = d.bairro.trimmed();
    b.Cidade = d.cidade.trimmed();
    b.UF = d.uf.trimmed();
    b.CEP = cepCobranca(d.cep);
    b.Linha1 = d.instrucao1;
    b.Linha2 = QString::fromUtf8(kLinha2Padrao);
    return b;
}

RespostaRegistro registraBoletoItauOnline(const DadosBoletoItau &d, const ConfigApis &cfg, const QDate &emissao,
                                          db::Connection *c)
{
    RespostaRegistro r;
    try {
        if (cfg.clienteItauPix.isEmpty())
            throw std::runtime_error("O cliente PIX do Itaú não está configurado.");
        const Credencial cred = lerCredencialDoCliente(cfg.clienteItauPix, c);
        QString erroToken;
        const QString token = obtemTokenAPI(cred, cfg.urlTokenItau, true, cfg, &erroToken, c);
        BoletoPix b = boletoPixItau(d);
        registraBoletoItauAPI(b, token, cred, cfg, emissao, false);
        if (!b.PostResult) {
            r.erro = b.PostError;
            // The post is attempted even with an empty token; the reason the token failed is then
            // added in brackets, since the post's own error would not tell it.
            if (token.isEmpty() && !erroToken.isEmpty())
                r.erro += QStringLiteral(" (") + erroToken + QLatin1Char(')');
            return r;
        }
        r = RespostaDoBanco(b);
    } catch (const std::exception &e) {
        r.registrado = false;
        r.erro = QString::fromUtf8(e.what());
    }
    return r;
}

RespostaRegistro RespostaDoBanco(const BoletoPix &b)
{
    RespostaRegistro r;
    r.registrado = b.PostResult;
    r.erro = b.PostError;
    r.codQrcode = b.CodQrcode;
    r.codUrlQrCode = b.CodUrlQrCode;
    r.linhaDigitavel = b.LinhaDigitavelFormatada;
    r.codigoBarras = b.CodigoBarras;
    return r;
}

MovimentoFila movimentoAposRegistro(bool registrado)
{
    // The null QVariant stands for no remittance file.
    return registrado ? MovimentoFila{QStringLiteral("PX"), 1} : MovimentoFila{QStringLiteral("01"), QVariant()};
}

RespostaRegistro concluiRegistroOnline(const std::function<RespostaRegistro()> &registra,
                                       const std::function<void(const RespostaRegistro &)> &grava,
                                       const std::function<void()> &desfaz)
{
    RespostaRegistro r;
    try {
        r = registra();
        if (r.registrado) {
            grava(r);
            return r;
        }
    } catch (const std::exception &e) {
        // A throw from grava() arrives here with r already marked as registered; starting afresh
        // clears that mark and the bank's codes, so the caller sees a failure.
        r = RespostaRegistro();
        r.erro = QString::fromUtf8(e.what());
    }
    try {
        desfaz();
    } catch (const std::exception &e) {
        // A failure while undoing is appended after "; ", so the first reason is kept and nothing
        // derived from std::exception leaves this function.
        r.erro += (r.erro.isEmpty() ? QString() : QStringLiteral("; ")) + QString::fromUtf8(e.what());
    }
    return r;
}

} // namespace webapi
