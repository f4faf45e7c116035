/*
 * Gives lookup-table screens a shared name field, optional check boxes and memo, and a name check
 * before saving. A derived constructor calls Configura first, because it sets NomeCampo and
 * creates EdtNome, which loading and saving use. SetFields keeps the loaded name in nmCarregado so
 * that tbtGravaClick can hand both old and typed names to the check.
 */
#include "registries/frmCadTabelaAuxiliar.h"
#include "registries/TabelaAuxiliar.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/Tag.h"
#include "core/db/SqlText.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

TfrmCadTabelaAuxiliar::TfrmCadTabelaAuxiliar(QWidget *parent) : TfrmCad_SP(parent) {}

void TfrmCadTabelaAuxiliar::Configura(const QString &tabela, const QString &chave, const QString &nome,
                                      const QString &rotuloNome, const QString &spi, const QString &spu,
                                      const QString &spd)
{
    DescreveTabela(tabela, chave, spi, spu, spd);
    NomeCampo = nome;
    EdtNome = CampoTexto(nome, rotuloNome);
    EdtNome->setObjectName(QStringLiteral("EdtNome"));
}

QCheckBox *TfrmCadTabelaAuxiliar::AdicionaFlag(const QString &campo, const QString &rotulo, const QString &nota)
{
    QCheckBox *c = CampoMarca(campo, rotulo);
    c->setObjectName(QStringLiteral("chk") + campo);
    if (!nota.isEmpty()) {
        // The note sits beside its box.
        QFormLayout *f = FormularioDados();
        // The box must still be in the last row here. takeRow leaves the widgets alive and hands
        // over the layout items, so only those items are deleted before the box is placed in a new
        // row.
        const QFormLayout::TakeRowResult linha = f->takeRow(f->rowCount() - 1);
        delete linha.labelItem;
        delete linha.fieldItem;
        f->addRow(c, new QLabel(nota, tbsDados));
    }
    return c;
}

void TfrmCadTabelaAuxiliar::AdicionaMemo(const QString &campo, const QString &rotulo)
{
    MemoDescricao = CampoMemo(campo, rotulo);
    MemoDescricao->setObjectName(QStringLiteral("Memo") + campo);
}

void TfrmCadTabelaAuxiliar::SetFields()
{
    TfrmCad_SP::SetFields();
    if (QRY.isEmpty() || QRY.eof())
        return;
    nmCarregado = QRY.fieldByName(NomeCampo).asString().trimmed();
    EdtNome->setText(nmCarregado);
}

void TfrmCadTabelaAuxiliar::tbtGravaClick()
{
    if (Unico) {
        const TOperacao op = GetOp();
        if (op == TOperacao::i || op == TOperacao::u) {
            const QString msg = Unico->ValidaGravacao(op == TOperacao::i, EdtNome->text(), nmCarregado, ChaveID);
            if (!msg.isEmpty()) {
                Local->MSG_OK(msg, true);
                EdtNome->setFocus();
                // Leaving here skips the base save, so a rejected name is not written and stays in
                // the field for correction.
                return;
            }
        }
    }
    TfrmCad_SP::tbtGravaClick();
}
