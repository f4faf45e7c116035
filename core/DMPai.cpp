#include "core/DMPai.h"
#include "core/DM.h"
#include "core/db/DbError.h"

TDM *DM = nullptr;

namespace {

// "name", "name out" or "name inout"
db::ParamDir dirOf(const QString &spec, QString &name)
{
    const QStringList parts = spec.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    name = parts.value(0);
    const QString d = parts.value(1);
    if (d == QLatin1String("out"))
        return db::ParamDir::Out;
    if (d == QLatin1String("inout"))
        return db::ParamDir::InOut;
    return db::ParamDir::In;
}

QStringList split(const char *s) { return QString::fromLatin1(s).split(QLatin1Char(','), Qt::SkipEmptyParts); }

QStringList trimmed(QStringList l)
{
    for (auto &s : l)
        s = s.trimmed();
    return l;
}

QStringList P(const char *s) { return trimmed(split(s)); }

// Boleto fields shared by the per-bank update procedures.
const char *kBoletoCampos =
    "dsLocalPagamento, nmCedente, cdCNPJCedente, dsAgenciaCodCedente, cdCedente, dsEnderecoCedente, dtEmissao,"
    " dtDocumento, nnDocumento, cdEspecieDoc, nnEspecieDoc, cdAceite, nnNossoNumero, dsNossoNumero, cdCarteira,"
    " cdEspecie, vlDocumento, dtVencimento, nmSacado, cdCPFSacado, nmEnderecoSacado, nnEnderecoSacado,"
    " nmBairroSacado, nmCidadeSacado, cdUFSacado, cdCEPSacado, cdCodBarras, dsLinhaDigitavel, dsInstrucoes1,"
    " dsInstrucoes2, dsInstrucoes3, dsInstrucoes4, dsInstrucoes5, dsInstrucoes6, idFilialEmite";
const char *kBoletoBaixa =
    "dtPago, dtCredito, vlLiquido, dtTarifa, vlTarifa, dtProcessamento, idUsuarioProcessa, idFatura";

} // namespace

TDMPai::TDMPai()
{
    db::setMainConnection(&ADOConnection1);
    setup(SPIFatura, QStringLiteral("SPIFatura"), QStringLiteral("dbo.SPIcntFatura"),
          P("idFatura out, idContrato, cdReferencia, dtVencimento, dtPago, vlFatura, vlDesconto, vlPago, flPlano,"
            " idAcordo, idPessoaBaixa, idFilialBaixa, idTipoFatura, nmLoginConectado, Retorno out"));
    setup(SPUFatura, QStringLiteral("SPUFatura"), QStringLiteral("dbo.SPUcntFatura"),
          P("idFatura, idContrato, cdReferencia, dtVencimento, dtPago, vlFatura, vlDesconto, vlPago, flPlano,"
            " idAcordo, idPessoaBaixa, idFilialBaixa, idTipoFatura, nmLoginConectado, Retorno inout"));
    setup(SPDFatura, QStringLiteral("SPDFatura"), QStringLiteral("dbo.SPDcntFatura"),
          P("idFatura, nmLoginConectado, Retorno out"));
    declareBoletos();
    declareDebitos();
    declareRecorrencias();
}

void TDMPai::AqueceSessao()
{
    try {
        ADOConnection1.exec(QStringLiteral("select public.fnAqueceSessao()"));
    } catch (const std::exception &) {
    }
}

TDMPai::~TDMPai()
{
    if (db::mainConnection() == &ADOConnection1)
        db::setMainConnection(nullptr);
}

void TDMPai::setup(db::StoredProc &sp, const QString &componente, const QString &procedimento, const QStringList &params)
{
    sp.setProcName(procedimento);
    sp.setConnection(&ADOConnection1);
    for (const QString &spec : params) {
        QString name;
        const db::ParamDir d = dirOf(spec, name);
        sp.addParam(name, d);
    }
    m_procs.insert(componente.toLower(), &sp);
}

db::StoredProc &TDMPai::declare(const QString &componente, const QString &procedimento, const QStringList &params)
{
    m_owned.push_back(std::make_unique<db::StoredProc>());
    setup(*m_owned.back(), componente, procedimento, params);
    return *m_owned.back();
}

db::StoredProc &TDMPai::proc(const QString &componente)
{
    auto it = m_procs.find(componente.toLower());
    if (it == m_procs.end())
        throw db::DbError(QStringLiteral("Procedimento não declarado no módulo de dados: %1").arg(componente));
    return **it;
}

bool TDMPai::hasProc(const QString &componente) const { return m_procs.contains(componente.toLower()); }

QStringList TDMPai::procNames() const
{
    QStringList out;
    for (auto *sp : m_procs)
        out << sp->procName();
    return out;
}

void TDMPai::declareBoletos()
{
    struct Banco { const char *sigla; bool pix; const char *pixProc; bool pixComLinha; };
    const Banco bancos[] = {
        {"bra", false, nullptr, false},
        {"itau", true, "SPUitauBoleto_PIX2", true},
        {"bb", false, nullptr, false},
        {"san", true, nullptr, true},
        {"gra", true, nullptr, false},
        {"safra", true, nullptr, false},
        {"sofisa", true, "SPUsofisaBoleto_PIX", false},
        {"c6", true, "SPUc6Boleto_PIX", false},
        {"braBoletoCemiterio", false, nullptr, false},
        {"sanBoletoCemiterio", true, "SPUsanBoletoCemiterio_PIX", true},
    };
    for (const Banco &b : bancos) {
        const QString s = QString::fromLatin1(b.sigla);
        // The cemetery families are named in full ("braBoletoCemiterio").
        const QString boleto = s.endsWith(QLatin1String("Cemiterio")) ? s : s + QStringLiteral("Boleto");
        const bool cemiterio = s.endsWith(QLatin1String("Cemiterio"));
        declare(QStringLiteral("SPI%1_nnNossoNumero").arg(boleto), QStringLiteral("SPI%1_nnNossoNumero").arg(boleto),
                P("idBoleto inout, nnNossoNumero inout, idFatura, Retorno inout"));
        QStringList upd = QStringList{QStringLiteral("idBoleto")} + P(kBoletoCampos) + P(kBoletoBaixa) +
                          P("flImpresso, flSacadoPessoaFisica");
        if (s == QLatin1String("braBoletoCemiterio"))
            upd << QStringLiteral("vlDesconto") << QStringLiteral("dtLimiteDesconto");
        upd << QStringLiteral("Retorno inout");
        declare(QStringLiteral("SPU%1").arg(boleto), QStringLiteral("SPU%1").arg(boleto), upd);
        declare(QStringLiteral("SPD%1").arg(boleto), QStringLiteral("SPD%1").arg(boleto), P("idBoleto, Retorno inout"));
        declare(QStringLiteral("SPI%1ArquivoRemessa").arg(boleto), QStringLiteral("SPI%1ArquivoRemessa").arg(boleto),
                P("idBoletoArquivoRemessa inout, idBoleto, idArquivoRemessa, cdMovimento, dtMovimento,"
                  " idUsuarioMovimento, Retorno inout"));
        declare(QStringLiteral("SPD%1ArquivoRemessa").arg(boleto), QStringLiteral("SPD%1ArquivoRemessa").arg(boleto),
                P("idBoletoArquivoRemessa, Retorno inout"));
        declare(QStringLiteral("SPU%1_flImpresso").arg(boleto), QStringLiteral("SPU%1_flImpresso").arg(boleto),
                P("idBoleto, flImpresso, Retorno inout"));
        if (b.pix) {
            const QString comp = cemiterio ? QStringLiteral("SPU%1_PIX").arg(boleto) : QStringLiteral("SPU%1_Pix").arg(boleto);
            const QString procName = b.pixProc ? QString::fromLatin1(b.pixProc) : comp;
            QStringList pp = P("idBoleto, codQrCode, codUrlQrCode");
            if (b.pixComLinha)
                pp << QStringLiteral("dsLinhaDigitavel") << QStringLiteral("cdCodBarras");
            pp << QStringLiteral("Retorno inout");
            declare(comp, procName, pp);
        }
    }
    declare(QStringLiteral("SPUitauBoletoArquivoRemessa"), QStringLiteral("SPUitauBoletoArquivoRemessa"),
            P("idBoletoArquivoRemessa, idBoleto, idArquivoRemessa, cdMovimento, dtMovimento, idUsuarioMovimento,"
              " Retorno inout"));

    // Unified boletos (bank and account as parameters)
    QStringList fin = P("idBoleto inout, idBoletoAntigo, idBanco, nmBanco, idContaBancaria, idFatura, cdBanco");
    fin += P(kBoletoCampos);
    fin += P("flImpresso, flSacadoPessoaFisica, codQrCode, codUrlQrCode, flBoletoPago, Retorno inout");
    declare(QStringLiteral("SPIfinBoleto"), QStringLiteral("SPIfinBoleto"), fin);
    declare(QStringLiteral("SPIfinBoletoArquivoRemessa"), QStringLiteral("SPIfinBoletoArquivoRemessa"),
            P("idBoletoArquivoRemessa inout, idBoleto, idArquivoRemessa, cdMovimento, dtMovimento,"
              " idUsuarioMovimento, Retorno inout"));
    declare(QStringLiteral("SPUfinBoletoArquivoRemessa"), QStringLiteral("SPUfinBoletoArquivoRemessa"),
            P("idBoletoArquivoRemessa, idBoleto, idArquivoRemessa, cdMovimento, dtMovimento,"
              " idUsuarioMovimento, Retorno inout"));
    declare(QStringLiteral("SPUfinBoleto_PIX"), QStringLiteral("SPUfinBoleto_PIX"),
            P("idBoleto, codQrCode, codUrlQrCode, dsLinhaDigitavel, cdCodBarras, nnNossoNumero, Retorno out"));
    declare(QStringLiteral("SPUfinBoleto_flImpresso"), QStringLiteral("SPUfinBoleto_flImpresso"),
            P("idBoleto, flImpresso, Retorno inout"));
    declare(QStringLiteral("SPI_BoletoArquivoRemessa"), QStringLiteral("SPI_BoletoArquivoRemessa"),
            P("idBoletoArquivoRemessa inout, idBanco, idContaBancaria, idBoleto, idArquivoRemessa, cdMovimento,"
              " dtMovimento, idUsuarioMovimento, Retorno inout"));
    declare(QStringLiteral("SPD_BoletoArquivoRemessa"), QStringLiteral("SPD_BoletoArquivoRemessa"),
            P("idBanco, idContaBancaria, idBoletoArquivoRemessa, Retorno inout"));
    declare(QStringLiteral("SPD_Boleto"), QStringLiteral("SPD_Boleto"),
            P("idBanco, idContaBancaria, idBoleto, Retorno inout"));
    declare(QStringLiteral("SPU_Boleto_flImpresso"), QStringLiteral("SPU_Boleto_flImpresso"),
            P("idBanco, idContaBancaria, idBoleto, flImpresso, Retorno inout"));
    declare(QStringLiteral("SPUBoletoUnificado_Baixa"), QStringLiteral("SPUBoletoUnificado_Baixa"),
            P("idBoleto, dtPago, dtCredito, vlLiquido, dtTarifa, vlTarifa, dtProcessamento, idUsuarioProcessa,"
              " idBanco, idContaBancaria, Retorno inout"));
    declare(QStringLiteral("SP_AtualizaToken"), QStringLiteral("SP_AtualizaToken"),
            P("client_id, token, qtdValidade, Retorno inout"));
}

void TDMPai::declareDebitos()
{
    for (const char *b : {"bb", "itau", "caixa", "bra"}) {
        const QString s = QString::fromLatin1(b);
        declare(QStringLiteral("SPI%1Debito_nnNossoNumero").arg(s), QStringLiteral("SPI%1Debito_nnNossoNumero").arg(s),
                P("idDebito inout, nnNossoNumero inout, idFatura, Retorno inout"));
        QStringList upd = P("idDebito, nmCedente, cdCedente, dtEmissao, dtDocumento, nnDocumento, nnNossoNumero,"
                            " vlDocumento, dtVencimento, idFilialEmite, dtPago, dtCredito, vlLiquido, dtTarifa,"
                            " vlTarifa, dtProcessamento, idUsuarioProcessa, idFatura, flSacadoPessoaFisica,"
                            " cdCPFBancoDebito, cdAgenciaBancoDebito, cdContaBancoDebito");
        if (s == QLatin1String("caixa"))
            upd << QStringLiteral("cdContaOperacao");
        upd << QStringLiteral("Retorno inout");
        declare(QStringLiteral("SPU%1Debito").arg(s), QStringLiteral("SPU%1Debito").arg(s), upd);
        declare(QStringLiteral("SPD%1Debito").arg(s), QStringLiteral("SPD%1Debito").arg(s), P("idDebito, Retorno inout"));
        declare(QStringLiteral("SPI%1DebitoArquivoRemessa").arg(s), QStringLiteral("SPI%1DebitoArquivoRemessa").arg(s),
                P("idDebitoArquivoRemessa inout, idDebito, idArquivoRemessa, cdMovimento, dtMovimento,"
                  " idUsuarioMovimento, Retorno inout"));
        declare(QStringLiteral("SPD%1DebitoArquivoRemessa").arg(s), QStringLiteral("SPD%1DebitoArquivoRemessa").arg(s),
                P("idDebitoArquivoRemessa, Retorno inout"));
    }
    declare(QStringLiteral("SPIcaixaDebitoOptante"), QStringLiteral("SPIcaixaDebitoOptante"),
            P("idCaixaDebitoOptante inout, cdCPFBancoDebito, cdAgenciaBancoDebito, cdContaBancoDebito,"
              " cdContaOperacao, cdMovimento, dtRemessa, dtRetorno, idUsuarioRemessa, idUsuarioRetorno, idDebito,"
              " Retorno inout"));
    declare(QStringLiteral("SPUcaixaDebitoOptante"), QStringLiteral("SPUcaixaDebitoOptante"),
            P("idCaixaDebitoOptante, cdMovimento, dtRemessa, dtRetorno, idUsuarioRemessa, idUsuarioRetorno,"
              " Retorno inout"));
}

void TDMPai::declareRecorrencias()
{
    declare(QStringLiteral("SPIcntRecorrencia"), QStringLiteral("SPIcntRecorrencia"),
            P("idRecorrencia inout, idContrato, dsCustomerId, dsTokenCartao, cdNumeroCartao, nmTitularCartao,"
              " dtValidadeCartao, dtInicio, dtFim, vlRecorrencia, qtRecorrencia, dtGeracao, dtAceitoCliente,"
              " dtCancelado, dtEnviado, idFilial, idUsuario, Retorno inout"));
    declare(QStringLiteral("SPUcntRecorrencia"), QStringLiteral("SPUcntRecorrencia"),
            P("idRecorrencia, dsCustomerId, dsTokenCartao, cdNumeroCartao, nmTitularCartao, dtValidadeCartao,"
              " dtEnviado, dtAceitoCliente, dtCancelado, Retorno inout"));
    const char *transacao =
        "command, authCode, orderID, transactionID, transactionTimestamp, responseCode, returnCode,"
        " responseMessage, errorMessage, processorTransactionID, processorReferenceNumber, dtTransacao, dtGerado,"
        " idUsuario, flCancelamento, Retorno inout";
    declare(QStringLiteral("SPIcntRecorrenciaTransacao"), QStringLiteral("SPIcntRecorrenciaTransacao"),
            P("idRecorrenciaTransacao inout, idRecorrencia") + P(transacao));
    declare(QStringLiteral("SPIcntVendaDiretaTransacao"), QStringLiteral("SPIcntVendaDiretaTransacao"),
            P("idVendaDiretaTransacao inout, idVendaDireta") + P(transacao));
    declare(QStringLiteral("SPIcntFaturaRecorrencia"), QStringLiteral("SPIcntFaturaRecorrencia"),
            P("idFaturaRecorrencia inout, idFatura, idRecorrencia, vlPago, dtPago, transactionId, Retorno inout"));
    declare(QStringLiteral("SPUcntFaturaRecorrencia"), QStringLiteral("SPUcntFaturaRecorrencia"),
            P("idFaturaRecorrencia, idFatura, idRecorrencia, vlPago, dtPago, transactionId, Retorno inout"));
    declare(QStringLiteral("SPUcntFaturaVendaDireta"), QStringLiteral("SPUcntFaturaVendaDireta"),
            P("idFaturaVendaDireta, idFatura, idVendaDireta, vlPago, dtPago, transactionId, Retorno inout"));
    declare(QStringLiteral("SPIcntMaxipagoArquivoConsulta"), QStringLiteral("SPIcntMaxipagoArquivoConsulta"),
            P("idMaxipagoArquivoConsulta out, dtConsulta, dtInicioConsulta, dtFimConsulta, idUsuarioConsulta,"
              " Retorno inout"));
    declare(QStringLiteral("SPIcntMaxipagoArquivoProcessado"), QStringLiteral("SPIcntMaxipagoArquivoProcessado"),
            P("idMaxipagoArquivoProcessado out, idMaxipagoArquivoConsulta, idRecorrencia, idVendaDireta, orderId,"
              " transactionState, flPago, vlTransacao, dtTransacao, dtProcessado, Retorno inout"));
}

// ------------------------------------------------------------ TDM

TDM::TDM()
    : SPIServicoFatura(declare(QStringLiteral("SPIServicoFatura"), QStringLiteral("dbo.SPIcntServicoFatura"),
                               P("idFatura, idServico, vlServico, vlPago, Retorno out"))),
      SPUServicoFatura(declare(QStringLiteral("SPUServicoFatura"), QStringLiteral("dbo.SPUcntServicoFatura"),
                               P("idFatura, idServico, vlServico, vlPago, Retorno out"))),
      SPDServicoFatura(declare(QStringLiteral("SPDServicoFatura"), QStringLiteral("dbo.SPDcntServicoFatura"),
                               P("idFatura, idServico, Retorno out"))),
      spExcluiServicosDaFatura(declare(QStringLiteral("spExcluiServicosDaFatura"),
                                       QStringLiteral("dbo.spExcluiServicosDaFatura"), P("idFatura, Retorno out"))),
      SPICartao(declare(QStringLiteral("SPICartao"), QStringLiteral("SPIcntCartao"),
                        P("idCartao inout, flExpedicao, flRecadastro, dtEntregue, dtImpresso, dtValidade,"
                          " dtSolicitado, idContrato, idFatura, idFilialSolicita, flIndividual, flTitular,"
                          " idTipoCartao, dtPrazo, idFilialAdmSolicita, Retorno inout"))),
      SPDCartao(declare(QStringLiteral("SPDCartao"), QStringLiteral("dbo.SPDcntCartao"), P("idCartao, Retorno out"))),
      SPIbltBoleto(declare(QStringLiteral("SPIbltBoleto"), QStringLiteral("dbo.SPIbltBoleto"),
                           P("idBoleto out, nnNossoNumero out, idFatura, Retorno out"))),
      SPUbltBoleto(declare(QStringLiteral("SPUbltBoleto"), QStringLiteral("dbo.SPUbltBoleto"),
                           P("idBoleto, dsLocalPagamento, nmCedente, dsAgenciaCodCedente, cdCedente, dtEmissao,"
                             " dtDocumento, nnDocumento, cdEspecieDoc, cdAceite, nnNossoNumero, dsNossoNumero,"
                             " cdCarteira, cdEspecie, vlDocumento, dtVencimento, nmSacado, cdCPFSacado,"
                             " nmEnderecoSacado, nnEnderecoSacado, nmBairroSacado, nmCidadeSacado, cdUFSacado,"
                             " cdCEPSacado, cdCodBarras, dsLinhaDigitavel, dsInstrucoes1, dsInstrucoes2,"
                             " dsInstrucoes3, dsInstrucoes4, dsInstrucoes5, dsInstrucoes6, idCedente, cdMovimento,"
                             " idFatura, idFilialEmite, dtCredito, vlLiquido, dtProcessamento, idUsuarioProcessa,"
                             " Retorno out"))),
      SPIbltArquivoRemessa(declare(QStringLiteral("SPIbltArquivoRemessa"), QStringLiteral("dbo.SPIbltArquivoRemessa"),
                                   P("idArquivoRemessa out, cdMovimento, nnCarteira, nnNossoNumero, nnDocumento,"
                                     " dtVencimento, vlTitulo, cdEspecieTitulo, cdAceite, dtEmissao, cdJurosMora,"
                                     " dtJurosMora, vlJurosMora, cdDesconto, dtDesconto, vlDesconto, vlAbatimento,"
                                     " dsUsoEmpresa, cdProtesto, nnDiasProtesto, cdBaixaDevolucao,"
                                     " nnDiasBaixaDevolucao, cdTipoInscricaoSacado, nnInscricaoSacado, nmSacado,"
                                     " dsEnderecoSacado, nmBairroSacado, cdCEPSacado, cdSufixoCEPSacado,"
                                     " nmCidadeSacado, cdUFSacado, idArquivo, idBoleto, Retorno out"))),
      SPDbltBoleto(declare(QStringLiteral("SPDbltBoleto"), QStringLiteral("dbo.SPDbltBoleto"), P("idBoleto, Retorno out"))),
      SPDbltArquivoRemessa(declare(QStringLiteral("SPDbltArquivoRemessa"), QStringLiteral("dbo.SPDbltArquivoRemessa"),
                                   P("idArquivoRemessa, Retorno out"))),
      SPUBaixaFatura(declare(QStringLiteral("SPUBaixaFatura"), QStringLiteral("SPUcntFatura_BaixaUnificada"),
                             P("idFatura, nmLoginConectado, idFilial, idUsuario, vlPago, dtpago, vlMulta, vlJuros,"
                               " vlDesconto, Retorno out")))
{
    DM = this;
}

TDM::~TDM()
{
    if (DM == this)
        DM = nullptr;
}
