#pragma once
// The physical archive: archives, boxes and their codes, contract files moved into and out of boxes, and
// the archived documents with their scans in the archive-scans bucket (object key "id/yyyymmdd-hhnnss -
// name"). Archiving draws the document key, sends the scans under it and then writes the document and one
// copy row per file in one transaction; a failure takes every object of the operation back. Undoing deletes
// the rows in one transaction and the objects after the commit.
#include "core/net/Armazenamento.h"
#include "core/uClasses.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace arquivo {

// An archived document as the lists show it.
class TDocArquivo : public TDocumentoArquivo {
public:
    QString cdContrato;
    QString nmTipoDocumento;
    QString nmUsuarioArquivou;
    QString nmUsuarioAuditou;
    int qtArqDigitais = 0;
    QString nmFilial;
    QString nmRegional;
};

class TCaixa {
public:
    int idCaixa = 0;
    QString cdCaixa;
    QString dsCaixa;
};

// Document states: 1 pending, 2 archived, 3 approved, 4 rejected.
int EstadoDoDocumento(const TDocumentoArquivo &d);
QString LegendaDoEstado(int estado);      // "Pendente (não arquivado)" ...
QString TextoDoEstado(int estado);        // "Não arquivado", "Arquivado", "Aprovado", "Reprovado"

// A number with at least three digits ("005", "042", "1234").
QString TresDigitos(int numero);
// The code the next archive of the branch / box of the archive would get (the saved one comes from the insert).
QString ProximoCdArquivo(int idFilial);
QString ProximoCdCaixa(int idArquivo);

struct TRegistroNovo {
    int id = 0;
    QString codigo;
};
// Each throws the server's reason.
TRegistroNovo IncluiArquivo(int idFilial);
TRegistroNovo IncluiCaixa(int idArquivo, int idSerieDocumental, const QString &dsCaixa);

// Moves the selected contracts, in order, into the box (idCaixa 0: out of their boxes), all in one
// transaction: a refusal of any leaves none moved. Throws the reason.
void MudaCaixa(const QList<int> &contratos, int idCaixa);

class TArquivamento {
public:
    explicit TArquivamento(net::TArmazenamento armazenamento);

    const net::TArmazenamento::TLocalNaNuvem &LocalNaNuvem() const { return m_local; }
    // The bucket exists (created when missing).
    void GaranteBucket();

    // Archives a document (contract and/or request, each none when below 1) into the box with the files'
    // scans; returns its key. Throws the reason; nothing stays written or sent then.
    int ArquivaDocumento(int idContrato, int idSolicitacaoCPD, int idCaixa, const QStringList &arquivos);
    // Undoes an archiving: the rows go in one transaction (a refusal throws, nothing changed); then the
    // objects are deleted: the failures' text ("ERRO: " and the reason), empty when every one went.
    QString DesfazArquivamento(int idDocumentoArquivo);
    // The keys of the document's copies in the bucket (its folder "id/" only).
    QStringList ArquivosNaNuvem(int idDocumentoArquivo);
    // The names inside the folder of the document's copy rows.
    QStringList ArquivosGravados(int idDocumentoArquivo);
    // Brings the copy rows in line with the names (inside the folder) the viewer ends with: only the
    // differences are written, in one transaction; true when anything was written.
    bool SincronizaArquivosDigitais(int idDocumentoArquivo, const QStringList &nomesNaPasta);

    static QString Pasta(int idDocumentoArquivo) { return QString::number(idDocumentoArquivo) + QLatin1Char('/'); }

private:
    net::TArmazenamento m_arm;
    net::TArmazenamento::TLocalNaNuvem m_local;
};

} // namespace arquivo
