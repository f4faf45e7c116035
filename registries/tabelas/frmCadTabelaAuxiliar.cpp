/*
 * Gives the small lookup windows their common parts. A subclass's constructor calls one of the
 * Configura forms first, which creates the name field and records its column; searches, flags and
 * memo are added after it. SetFields keeps the loaded name, and tbtGravaClick checks the typed one
 * against it through Unico before letting the base class save.
 */
#include "registries/tabelas/frmCadTabelaAuxiliar.h"
#include "registries/tabelas/TabelaAuxiliar.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/ui/Tag.h"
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
    DescreveNome(nome, rotuloNome);
}

void TfrmCadTabelaAuxiliar::Configura(const QString &tabela, const QString &chave, const QString &nome,
                                      const QString &rotuloNome)
{
    DescreveTabela(tabela, chave);
    DescreveNome(nome, rotuloNome);
}

void TfrmCadTabelaAuxiliar::DescreveNome(const QString &nome, const QString &rotuloNome)
{
    // AdicionaBuscaSemAcento and SetFields rely on NomeCampo, and EdtNome is used later without a
    // null test, so a window cannot skip this step.
    NomeCampo = nome;
    EdtNome = CampoTexto(nome, rotuloNome);
    EdtNome->setObjectName(QStringLiteral("EdtNome"));
}

void TfrmCadTabelaAuxiliar::AdicionaBuscaSemAcento(const QString &titulo, const QString &coluna)
{
    AdicionaBusca(titulo, QStringLiteral("fnSemAcento(%1) like fnSemAcento(:texto)").arg(coluna.isEmpty() ? NomeCampo : coluna));
}

QCheckBox *TfrmCadTabelaAuxiliar::AdicionaFlag(const QString &campo, const QString &rotulo, const QString &nota)
{
    QCheckBox *c = CampoMarca(campo, rotulo);
    c->setObjectName(QStringLiteral("chk") + campo);
    if (!nota.isEmpty()) {
        // The note sits beside its box.
        QFormLayout *f = FormularioDados();
        // takeRow takes the row out but leaves its widgets alive, and deleting the layout items
        // does not delete the box, so c can go back as the label with the note as its field. This
        // relies on CampoMarca having just added the last row.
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
    // Trimmed so that padding stored in the row does not pass for a change of name.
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
                return;
            }
        }
    }
    TfrmCad_SP::tbtGravaClick();
}
