// The banks' web clients behind the dispatcher's online hook: the Itaú registration with PIX, the
// web-API collection accounts and the BV write-off. Installed unless a caller installs another.
#include "banking/Boletos.h"

#include "banking/webapi/FinBoleto.h"
#include "banking/webapi/RegistroItauOnline.h"
#include "core/ServicosPrograma.h"

namespace banking {

namespace {

// Repacks the dispatcher's structures into the web clients' own and hands their outcome back. It
// has no fields, so one instance serves every call.
class RegistroPelosClientesWeb : public RegistroOnline {
public:
    bool registraItau(const BoletoParaRegistro &b, RespostaRegistro &resposta, QString &erro) override
    {
        webapi::DadosBoletoItau d;
        d.idBoleto = b.idBoleto;
        d.idFatura = b.pedido.idFatura;
        d.agencia = b.entrada.agencia;
        d.conta = b.entrada.conta;
        d.carteira = b.entrada.carteira;
        d.chavePix = b.chavePix;
        // The text becomes a number here, "02" giving 2; toInt yields 0 when the text is empty or
        // not numeric.
        d.nnEspecieDoc = b.especieDoc.toInt();
        // The plain sequence number goes out, not the printed form with portfolio and check digit.
        d.nossoNumero = b.entrada.sequencia;
        d.valor = b.entrada.valor;
        d.vencimento = b.entrada.vencimento;
        d.pessoaFisica = b.pedido.flPessoaFisica;
        d.cpfCnpj = b.pedido.cdCPFCNPJ.trimmed();
        d.nome = b.pedido.nmSacado.trimmed();
        d.numero = b.pedido.nnEndereco.trimmed();
        d.endereco = b.logradouro;
        d.bairro = b.bairro;
        d.cidade = b.cidade;
        d.uf = b.uf;
        d.cep = b.cep;
        d.instrucao1 = b.instrucao1;
        const webapi::RespostaRegistro r = webapi::registraBoletoItauOnline(
            d, webapi::lerConfigApis(ConfiguracaoDoPrograma()), b.emissao);
        // The reply is copied before its acceptance is looked at, and erro is overwritten even on
        // success, so a caller must go by the returned value rather than by what these fields
        // hold.
        resposta.codQrCode = r.codQrcode;
        resposta.codUrlQrCode = r.codUrlQrCode;
        resposta.dsLinhaDigitavel = r.linhaDigitavel;
        resposta.cdCodBarras = r.codigoBarras;
        erro = r.erro;
        return r.registrado;
    }

    bool geraFinBoleto(int idConta, const PedidoBoleto &p, QString &erro) override
    {
        return webapi::GeraFinBoleto(webapi::PedidoFinBoleto(p, idConta, p.idFatura), erro);
    }

    bool cancelaBoletoBV(int idBoleto, QString &erro) override { return webapi::CancelaBoletoBVAPI(idBoleto, erro); }
};

// Static storage keeps the pointer handed out below valid while the program runs; whoever receives
// it must not delete it.
RegistroPelosClientesWeb g_clientesWeb;

} // namespace

RegistroOnline *registroOnlinePadrao() { return &g_clientesWeb; }

} // namespace banking
