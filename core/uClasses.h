/*
 * Six independent value types with public fields and no methods, so copying one copies its fields
 * and nothing is validated. Numbers start at 0, flags at false, and texts and dates at null, which
 * makes a new record blank. Records refer to each other only through integer ids: an activity
 * carries idProtocoloSprint, and that record carries idProtocolo.
 */
#pragma once
// Plain records that screens fill from query rows and pass around.
#include <QString>
#include <QDateTime>

class TproProtocolo {
public:
    int idProtocolo = 0;
    int nnProtocolo = 0;
    // A default QDateTime is invalid, so test isValid() before showing or comparing it.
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
    // Stored apart from dsSolicitacao; setting one leaves the other as it was.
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
    // The status names sit beside their ids with nothing linking them, so code that changes an id
    // must change the name too.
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
    // Repeated here from the protocol, like dsTitulo, as a copy that does not follow later
    // changes.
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

class THistoricoAlteracaoTela {
public:
    QString Name;
    QString ValorAnterior;
    QString Historico;
};

// An archived document (a contract file or a request's document kept in a box).
class TDocumentoArquivo {
public:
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
    // False is also the starting value, so the flag alone cannot tell a refusal from a record not
    // yet filled.
    bool flAprovado = false;
    bool flArquivado = false;
    int idOperacao = 0;
};

// A file attached to a contract, with its audit.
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
