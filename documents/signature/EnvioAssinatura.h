#pragma once
// One electronic-signature send of a contract or pre-contract: the fields both send dialogs share, the
// signature row's writes, and the two services' exchanges (ClickSign: document, signer, list; ForSign:
// upload and operation). Plain classes: the dialogs drive them, tests call them without a window.
#include "core/net/HttpClient.h"
#include "documents/signature/ConfigAssinatura.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <stdexcept>

namespace assinatura {

// A failed exchange: the text is shown to the user as it is (never with a key or token in it).
class ErroAssinatura : public std::runtime_error {
public:
    explicit ErroAssinatura(const QString &m) : std::runtime_error(m.toStdString()), mensagem(m) {}
    QString mensagem;
};

enum Plataforma { plClickSign = 1, plForSign = 2 };

// The dialog's fields used by the exchanges.
struct EnvioAssinatura {
    // set by the opener
    QString cdContrato;
    QString idVenda;                    // "0" or empty for a contract
    bool flPreContrato = false;
    QString idFilialContrato;
    bool doisServicos = true;           // the two-service dialog (SPIcntContratoAssinatura2, legal persons)
    // the holder, as loaded
    QString nmCliente, cdCPFCliente, dtNascimentoCliente, dsEmailCliente, cdTelefonesCliente;
    bool PessoaFisica = true;
    // the dialog's edits: e-mail text and the mobile's digits
    QString edtEmail, edtCelular;
    // the PDF
    QString nmCONTRATO, nmANEXO, nmArquivoNoDisco;
    // the send
    QString chaveDocumento1, chaveDocumento2;
    QString chaveAssinanteCliente, chaveAssinanteVendedor, chaveAssinanteGerente;
    QString linkAssinaturaCliente, linkAssinaturaVendedor, linkAssinaturaGerente;
    QString dsLinkAssinaturaCliente, dsLinkAssinaturaVendedor, dslinkAssinaturaGerente;
    int idAuxControle = 0;
    int idContratoAssinatura = 0;
    QString Erro;
    // ForSign
    QString APIKey, ID_Arquivo, FileName, token, ID_ArquivoFinal, stringDataLimite;

    void ZeraChaves();
    // The e-mail the signer gets: the loaded one when valid, else the dialog's (trimmed); empty when neither.
    QString EmailAssinante() const;
    // A ClickSign send is complete at 4444 with a link; a ForSign one by its link.
    bool Completo() const { return idAuxControle == 4444 && !linkAssinaturaCliente.isEmpty(); }
};

// ---------------------------------------------------------------- the signature row

// The sale id as the procedures take it: Null for "0", empty or not a number.
QVariant IdVendaParametro(const QString &idVenda);
// The contract of a code (bound as text); Null when no contract has it.
QVariant IdContratoDoCodigo(const QString &cdContrato);
// The server's clock.
QDateTime AgoraNoServidor();

struct LinhaAssinatura {
    QString keyDocumento1, keyDocumento2, dsPATH, dsFILENAME, token;
    int idPlataforma = plClickSign;
};
// Inserts the row of the send (SPIcntContratoAssinatura, or ...2 for the two-service dialog) and
// returns its key; the refusal of the server raises db::ProcedimentoRecusado.
int InsereAssinatura(const EnvioAssinatura &e, const LinhaAssinatura &l);

// Keys and links of a row; a Null value leaves its column as it is.
struct ChavesAssinatura {
    QVariant keyDocumento1, keyDocumento2, dsLinkContratoAssinado, dsLinkCliente, dsLinkVendedor, dsLinkGerente,
        dsLinkContrato, keyCliente, keyVendedor, keyGerente;
};
void AtualizaChaves(int idContratoAssinatura, const ChavesAssinatura &c);

// ---------------------------------------------------------------- ClickSign

class ClickSign {
public:
    ClickSign(const ConfigAssinatura &cfg, EnvioAssinatura &envio) : m_cfg(cfg), e(envio) {}

    void EnviaDocumento(const QString &caminhoDocumento, const QString &nmANEXO, const QString &arquivoBase64,
                        const QString &nmCONTRATO);
    QString CriaAssinante(const QString &TipoAssinante, int nnTipoAutenticacao);
    QString AdicionaAssinante(const QString &TipoAssinante, const QString &sign_as, const QString &chaveDocumento1,
                              const QString &chaveDocumento2, const QString &chaveAssinante);

    // The PDF as a data URI ("data:application/pdf;base64," and the file's Base64 without line breaks).
    static QString DadosPdf(const QString &arquivo);
    // "yyyy-mm-dd" of the server time plus one month, then "T00:00:00-03:00".
    static QString Prazo(const QDateTime &servidor);
    // The request bodies, byte for byte.
    static QByteArray CorpoDocumento(const QString &caminho, const QString &nmCONTRATO, const QString &dados,
                                     const QString &prazo);
    QByteArray CorpoAssinante(const QString &TipoAssinante, int nnTipoAutenticacao) const;
    static QByteArray CorpoLista(const QString &chaveDocumento, const QString &chaveAssinante, const QString &sign_as);

private:
    QJsonObject posta(const QString &caminho, const QByteArray &corpo);
    // Where a signer's key or link is kept: in the send and in the row.
    struct CamposAssinante {
        QString EnvioAssinatura::*envio;
        QVariant ChavesAssinatura::*linha;
    };
    // Posts for one signer and keeps the text the answer holds at `campo` in that signer's fields (the
    // client's, the manager's or the seller's); an empty text is the error given.
    QString GuardaDoAssinante(const QString &TipoAssinante, const QString &caminhoApi, const QByteArray &corpo,
                              const QString &campo, const QString &erro, const CamposAssinante &cliente,
                              const CamposAssinante &gerente, const CamposAssinante &vendedor, int passo);
    const ConfigAssinatura &m_cfg;
    EnvioAssinatura &e;
};

// ---------------------------------------------------------------- ForSign

class ForSign {
public:
    ForSign(const ConfigAssinatura &cfg, EnvioAssinatura &envio) : m_cfg(cfg), e(envio) {}

    // Uploads the PDF; with an id in the answer (200 or 201) inserts the row. False (and `Erro` set)
    // when the upload or the insert failed.
    bool EnviaDocumentoForSign(const QString &caminhoDocumento, const QString &nmANEXO, const QString &nmContrato);
    // Posts the operation (only after an upload with an id) and returns the signing link, empty on
    // failure (`Erro` tells why).
    QString AdicionaAssinanteForSign(const QString &TipoAssinante, const QString &sign_as, const QString &nmContrato,
                                     const QString &chaveAssinante, const QString &chaveDocumento2,
                                     const QString &chaveDocumento1);

    static int Branding(int idImagemLogo);
    // "yyyy-mm-dd" of the server time plus 720 hours, then "T00:00:00-03:00".
    static QString Prazo(const QDateTime &servidor);
    QByteArray CorpoOperacao(const QString &nmContrato, const QString &descricao, const QString &mensagem,
                             int branding) const;

private:
    // Sends a POST to `rota` of the service with the key and the certificate checks; `monta` adds the
    // body. No answer at all is an error.
    net::HttpResponse posta(const QString &rota, const std::function<void(net::HttpRequest &)> &monta) const;
    const ConfigAssinatura &m_cfg;
    EnvioAssinatura &e;
};

} // namespace assinatura
