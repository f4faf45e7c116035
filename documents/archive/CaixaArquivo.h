#pragma once
// One box's archived documents as the box view lists them (header, rows with their state), the audit of one
// document, and the box's spreadsheet ("Caixa " + code, A4, Calibri) written to a file.
#include "documents/archive/ArquivoFisico.h"

#include <QList>
#include <QString>

namespace arquivo {

struct TCabecalhoCaixa {
    QString cdCaixa;
    QString dsCaixa;              // line breaks shown as two spaces
    int qtTotalArqDigitais = 0;
    int qtContratosNaCaixa = 0;
};

// The box's documents, ordered by contract number (visible branches only); the header even without rows.
QList<TDocArquivo> DocumentosDaCaixa(int idCaixa, int idUsuario, TCabecalhoCaixa &cabecalho);

// The audit of a document by the session's user, once (the server refuses a second one). Throws the reason.
void AuditaDocumento(const TDocArquivo &d, bool aprovado);

// The list's texts of a row: "dd/mm/yyyy - name" or a single space; "Sim" / "Não" / a single space.
QString TextoArquivado(const TDocArquivo &d);
QString TextoAuditado(const TDocArquivo &d);
QString TextoAprovado(const TDocArquivo &d);

// Writes the box's sheet; false with erro set when the file could not be written.
bool PlanilhaDaCaixa(const TCabecalhoCaixa &cabecalho, const QList<TDocArquivo> &docs, const QString &arquivo,
                     QString *erro = nullptr);

} // namespace arquivo
