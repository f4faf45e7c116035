/*
 * Describes the table tbgTipoAcervo to TfrmCad_SP, with one required name forced to capitals, and
 * leaves loading and saving to the base.
 */
#include "documents/files/frmCadTipoAcervo.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"

#include <QLineEdit>

QV_REGISTRA_TELA(TfrmCadTipoAcervo);

TfrmCadTipoAcervo::TfrmCadTipoAcervo(QWidget *parent) : TfrmCad_SP(parent)
{
    setObjectName(QStringLiteral("frmCadTipoAcervo"));
    AplicaMetadados(this);
    DescreveTabela(QStringLiteral("tbgTipoAcervo"), QStringLiteral("idTipoAcervo"));
    edtTipo = CampoTexto(QStringLiteral("nmTipoAcervo"), QStringLiteral("Tipo de Acervo"));
    edtTipo->setObjectName(QStringLiteral("edtTipo"));
    edtTipo->setMaxLength(50);
    // setText does not raise textEdited, so this does not loop; it does send the cursor to the
    // end, so the position is put back for typing in mid-word.
    connect(edtTipo, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int pos = edtTipo->cursorPosition();
        edtTipo->setText(t.toUpper());
        edtTipo->setCursorPosition(pos);
    });
    CampoDescrito(QStringLiteral("nmTipoAcervo")).obrigatorio = QStringLiteral("Informe o Tipo de Acervo!");
    OrdemDescrita = QStringLiteral("nmTipoAcervo");
    LimiteDescrito = 50;
    AdicionaBuscaPorColuna(QStringLiteral("Tipo"), QStringLiteral("nmTipoAcervo"));
    AdicionaColunaGrade(QStringLiteral("nmTipoAcervo"), QStringLiteral("Tipo"), 450);
}
