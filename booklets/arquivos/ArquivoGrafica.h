#pragma once
// The print shop's fixed-width files of booklet files: the plan booklet layout (records "00", "01",
// "02", "03", "99") and the Bradesco boleto booklet layout ("0", "1", "2", "3", "9", each ending with
// its line number). Records are built by plain functions; a value that does not fit its field refuses
// the whole file (ErroDeLayout) instead of being cut into the next field. Files are written in
// Windows-1252 with CR LF after every line, under a temporary name renamed into place when complete.
#include "booklets/arquivos/CamposDeArquivo.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace db { class Connection; }

namespace booklets {


// ---------------------------------------------------------------- plan booklet layout

struct LinhaCarnePlano {
    int idEmpresa = 0;
    int idRegional = 0;
    QString nmFilial, cdTelefones, cdContrato;
    QDate dtVencimento;
    QString cdReferencia;
    qint64 vlFaturaCentavos = 0;
    QString nmPessoa, nmLogradouro, nnEnderecoReside, nmBairro, dsComplementoReside, nmCidade, sgEstado, cdCEP,
        dsServicos;
    QDate dtAdesao;
};

// Invoices due from the first day of `de` to the last day of `ate` are written without amount.
struct MesesSemValor {
    QDate de;    // first day of the first month
    QDate ate;   // first day of the month after the last
    bool contem(const QDate &d) const { return d.isValid() && d >= de && d < ate; }
};
// From the typed "mm/yyyy" texts; an invalid month raises ErroDeLayout.
MesesSemValor LeMesesSemValor(const QString &doMes, const QString &aoMes);

QString RegistroPlano00(const QString &nmArquivo, const LinhaCarnePlano &primeira);
QString RegistroPlano01(int contador, const LinhaCarnePlano &l, bool semValor);
QString RegistroPlano02(const QString &mensagem);
QString RegistroPlano03(const LinhaCarnePlano &l);
QString RegistroPlano99(int quantidade);
// The lines of a whole file (empty when there are no rows); `mensagens` are the six booklet messages.
QStringList LinhasArquivoPlano(const QString &nmArquivo, const QList<LinhaCarnePlano> &linhas,
                               const QStringList &mensagens, const MesesSemValor *semValor = nullptr);

// ---------------------------------------------------------------- Bradesco boleto layout

struct LinhaBoletoBradesco {
    QString cdContrato;   // the whole-number form, no leading zeros
    QString nmCedente, cdCNPJCedente, dsAgenciaCodCedente, cdEspecieDoc, cdAceite, cdCarteira, cdEspecie,
        dsLocalPagamento, dsEnderecoCedente;
    QString nmFilial, dsServicos, nmSacado, cdCPFSacado, dsEndereco1, nmBairroSacado, nmCidadeSacado, cdCEPSacado,
        cdUFSacado;
    QString dsInstrucoes1, dsInstrucoes2, dsInstrucoes3, dsInstrucoes4, dsInstrucoes5;
    QDate dtVencimento;
    QString nnDocumento, dsNossoNumero, cdReferencia, dsLinhaDigitavel, cdCodBarras;
    qint64 vlDocumentoCentavos = 0;
};

QString RegistroBradesco0(const QString &nmArquivo, const LinhaBoletoBradesco &primeira, const QDate &hoje, int seq);
QString RegistroBradesco1(const LinhaBoletoBradesco &l, int seq);
QString RegistroBradesco2(const LinhaBoletoBradesco &l, int seq);
QString RegistroBradesco3(int contador, const LinhaBoletoBradesco &l, int seq);
QString RegistroBradesco9(int seq);
QStringList LinhasArquivoBradesco(const QString &nmArquivo, const QList<LinhaBoletoBradesco> &linhas,
                                  const QDate &hoje);

// ---------------------------------------------------------------- reading and writing


// The queries of the two layouts' rows (parameter :idArquivo).
QString SqlLinhasPlano();
QString SqlLinhasBradesco();
// Rows of a booklet file, read in one query each.
QList<LinhaCarnePlano> LeLinhasPlano(int idArquivo, QString *nmArquivo, db::Connection *c = nullptr);
QList<LinhaBoletoBradesco> LeLinhasBradesco(int idArquivo, QString *nmArquivo, db::Connection *c = nullptr);
// The six booklet messages of the company ("CARNÊ - Mensagem 1".."6"), trimmed; empty when missing.
QStringList MensagensDoCarne(int idEmpresa, db::Connection *c = nullptr);

// Writes a booklet file's print file in the folder; false when it has no unpaid invoice (nothing
// written). Errors raise, and no file is left.
bool GravaArquivoPlano(int idArquivo, const QString &pasta, const MesesSemValor *semValor = nullptr,
                       db::Connection *c = nullptr);
bool GravaArquivoBradesco(int idArquivo, const QString &pasta, const QDate &hoje, db::Connection *c = nullptr);

} // namespace booklets
