#pragma once
// Plain records that screens fill from query rows and pass around.
#include <QString>
#include <QDateTime>

// Fixed-size text of up to 255 characters; longer values are cut.
class ShortString255 {
public:
    ShortString255() = default;
    ShortString255(const QString &s) { *this = s; }
    ShortString255 &operator=(const QString &s) { m_s = s.left(255); return *this; }
    operator QString() const { return m_s; }
    const QString &str() const { return m_s; }
private:
    QString m_s;
};

class TcntFatura {
public:
    int idFatura = 0;
    int idContrato = 0;
    QString cdReferencia;
    QDateTime dtVencimento;
    QDateTime dtPago;
    double vlFatura = 0;
    double vlDesconto = 0;
    double vlPago = 0;
    bool flExporta = false;
    bool flPlano = false;
    int idAcordo = 0;
    int idPessoaBaixa = 0;
    int idFilialBaixa = 0;
    QString dsArqRemessa;
    int idTipoFatura = 0;
    bool flExcluida = false;
    QDateTime dtVencimentoAcordo;
    double vlFaturaAcordo = 0;
    int idFilialBaixaZemp = 0;
    QDateTime dtAuditada;
    int idUsuarioAudita = 0;
    ShortString255 cdDocumento;
    int idArquivo = 0;
    int idUnidadeBaixa = 0;
    int idFilialBaixaAntigoTemp = 0;
    int idFilialAdmBaixa = 0;
    int idArquivo_TEMP_Santander = 0;
    ShortString255 nnOrigemBaixa;
    double vlMulta = 0;
    double vlJuros = 0;
    bool Vencida = false;
    bool Paga = false;
    QString nmLoginBaixa;
    QString nmPessoaBaixa;
    QString nmFilialBaixa;
    int idBoleto = 0;
    QString nnNossoNumero;
    QString nmBancoBoleto;
    QString nmBancoDebito;
    QString ContaDebito;
    int idDebito = 0;
    QString cdCartao;
    int idRecorrencia = 0;
};

class TcntDependente {
public:
    virtual ~TcntDependente() = default;
    int idContrato = 0;
    int idPessoa = 0;
    int sqDependente = 0;
    QDateTime dtInclusao;
    QDateTime dtCarencia;
    int idParentesco = 0;
    bool flAdicional = false;
    int idLogradouroReside = 0;
    QString nnEnderecoReside;
    QString dsComplementoReside;
    QString dsPontoRefReside;
    QDateTime dtCarenciaTaxa;
    bool flSegurado = false;
    int idDependenteSuperior = 0;
    bool flCarenciaSolvina = false;
    int idCarencia = 0;
    QString dsServico;
    QString nmPessoaSuperior;
    int qtPlanoEmCarenia = 0;
};

class TBoleto {
public:
    QString CONVENIO_COD_BANCO;
    QString CONVENIO_COD_CONVENIO;
    QString PAGADOR_TP_DOC;
    QString PAGADOR_NUM_DOC;
    QString PAGADOR_NOME;
    QString PAGADOR_ENDER;
    QString PAGADOR_BAIRRO;
    QString PAGADOR_CIDADE;
    QString PAGADOR_UF;
    QString PAGADOR_CEP;
    QString TITULO_NOSSO_NUMERO;
    QString TITULO_SEU_NUMERO;
    QString TITULO_DT_VENCTO;
    QString TITULO_DT_EMISSAO;
    QString TITULO_ESPECIE;
    QString TITULO_VL_NOMINAL;
    QString TITULO_QT_DIAS_BAIXA;
    QString TITULO_TIPO_CHAVE_DICT;
    QString TITULO_COD_CHAVE_DICT;
    QString MENSAGEM;
};

class TCarencia {
public:
    int idCarencia = 0;
    int idTipoContrato = 0;
    int idServico = 0;
    int nrIdadeDe = 0;
    int nrIdadeAte = 0;
    int qtDiasCarencia = 0;
    int qtDiasCarenciaAposAdesao = 0;
    QString dsServico;
};

class TCarenciaTipoOS {
public:
    int idCarenciaTipoOS = 0;
    int idCarencia = 0;
    int idTipoOS = 0;
    int qtDiasCarenciaDe = 0;
    int qtDiasCarenciaAte = 0;
    bool flAposAdesao = false;
    QString nmTipoOS;
};

class TDocumentoArquivo {
public:
    virtual ~TDocumentoArquivo() = default;
    int idDocumentoArquivo = 0;
    QDateTime dtArquivado;
    int idUsuarioArquivou = 0;
    int idTipoDocumento = 0;
    int idCaixa = 0;
    int idContrato = 0;
    int idSolicitacaoCPD = 0;
    QDateTime dtSolicitacaoCPD;
    QDateTime dtAuditado;
    int idUsuarioAuditou = 0;
    bool flAprovado = false;
    bool flArquivado = false;
    int idOperacao = 0;
};

class TproProtocolo {
public:
    int idProtocolo = 0;
    int nnProtocolo = 0;
    QDateTime dtProtocolo;
    QString dsTitulo;
    QString dsEMail;
    QString dsTelefone;
    QString dsSolicitacao;
    int idSolicitante = 0;
    int idFilial = 0;
    int idStatusSolicitacao = 0;
    int idStatusProducao = 0;
    QDateTime dtPrevisao;
    QDateTime dtConclusao;
    QString nmResponsavel;
    int idAssunto = 0;
    bool flRejeicaoLida = false;
    QString dsSolicitacaoVarChar;
    QString dsEntregue;
    bool flDigital = false;
    bool flImpresso = false;
    bool flOutros = false;
    bool flPossuiVerba = false;
    QString dsPublicoAlvo;
    int idPessoaSolicitante = 0;
    QString cdCPFSolicitante;
    QDateTime dtValidadeInicioAprovacao;
    int idEmpresa = 0;
    int idDepartamento = 0;
    QString nmStatusSolicitacao;
    QString nmStatusProducao;
    QString nmSolicitante;
};

class TproProtocoloSprint {
public:
    int idProtocoloSprint = 0;
    int idProtocolo = 0;
    int idSprint = 0;
    int idUsuarioResponsavel = 0;
    int idDepartamento = 0;
    int nrPrioridade = 0;
    int nrProgresso = 0;
    QDateTime dtPrevisao;
    QDateTime dtEntrega;
    QString dsObservacoes;
    int idUsuarioInseriu = 0;
    QString nmUsuarioInseriu;
    int idStatusProducao = 0;
    QString nmStatusProducao;
    int IndiceCor = 0;
};

class TproAtividade {
public:
    int idAtividade = 0;
    int idProtocoloSprint = 0;
    int nrOrdem = 0;
    QString dsAtividade;
    bool flConcluida = false;
    int nrPeso = 0;
    QDateTime dtPrevisao;
    int nnProtocolo = 0;
    QString nmSolicitante;
    QString dsAssunto;
    QString dsTitulo;
    QString nmResponsavel;
    int idUsuarioResponsavel = 0;
    int idStatusProducao = 0;
    int IndiceCor = 0;
    bool FonteNegrito = false;
};

class TcntArquivoAnexoContrato {
public:
    int idArquivoAnexoContrato = 0;
    QString nmArquivo;
    int idTipoArquivo = 0;
    QString dsTamanho;
    int idContrato = 0;
    QDateTime dtAnexado;
    int idUsuarioAnexou = 0;
    QDateTime dtAuditado;
    int idUsuarioAuditou = 0;
    bool flAprovado = false;
    QString nmTipoArquivo;
};

class THistoricoAlteracaoTela {
public:
    QString Name;
    QString ValorAnterior;
    QString Historico;
};
