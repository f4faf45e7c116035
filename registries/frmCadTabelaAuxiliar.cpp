#include "registries/frmCadTabelaAuxiliar.h"
#include "registries/TabelaAuxiliar.h"
#include "core/DataGrid.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/Tag.h"
#include "core/db/SqlText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

TfrmCadTabelaAuxiliar::TfrmCadTabelaAuxiliar(QWidget *parent) : TfrmCad_SP(parent)
{
    Formulario = new QFormLayout(tbsDados);
    EdtNome = new QLineEdit(tbsDados);
    EdtNome->setObjectName(QStringLiteral("EdtNome"));
}

void TfrmCadTabelaAuxiliar::Configura(const QString &tabela, const QString &chave, const QString &nome,
                                      const QString &rotuloNome, int tamanhoNome, const QString &spi,
                                      const QString &spu, const QString &spd)
{
    Tabela = tabela;
    ChaveCampo = chave;
    DefineTabela(tabela, chave);
    NomeCampo = nome;
    Ordem = nome;
    EdtNome->setMaxLength(tamanhoNome);
    Formulario->addRow(rotuloNome, EdtNome);
    SPI.setProcName(spi);
    SPU.setProcName(spu);
    SPD.setProcName(spd);
}

QCheckBox *TfrmCadTabelaAuxiliar::AdicionaFlag(const QString &campo, const QString &rotulo, const QString &nota)
{
    auto *c = new QCheckBox(rotulo, tbsDados);
    c->setObjectName(QStringLiteral("chk") + campo);
    Flags.append({campo, c});
    if (nota.isEmpty()) {
        Formulario->addRow(c);
    } else {
        auto *n = new QLabel(nota, tbsDados);
        Formulario->addRow(c, n);
    }
    return c;
}

void TfrmCadTabelaAuxiliar::AdicionaMemo(const QString &campo, const QString &rotulo)
{
    MemoCampo = campo;
    MemoDescricao = new QPlainTextEdit(tbsDados);
    MemoDescricao->setObjectName(QStringLiteral("Memo") + campo);
    Formulario->addRow(rotulo, MemoDescricao);
}

void TfrmCadTabelaAuxiliar::DefineCodigos(int tela, int inclui, int altera, int exclui)
{
    SetTag(this, tela);
    SetTag(tbtInclui, inclui);
    SetTag(tbtAltera, altera);
    SetTag(tbtExclui, exclui);
}

QString TfrmCadTabelaAuxiliar::CondicaoBusca(int item, const QString &texto, QVariantMap &params)
{
    if (item < 0 || item >= Buscas.size())
        return QString();
    params.insert(QStringLiteral("texto"), db::LikeContem(texto));
    return Buscas.at(item).condicao;
}

void TfrmCadTabelaAuxiliar::MontaQry(bool PreencherCampos)
{
    const TOperacao op = GetOp();
    QStringList colunas{ChaveCampo, NomeCampo};
    for (const auto &f : Flags)
        colunas << f.first;
    if (!MemoCampo.isEmpty())
        colunas << MemoCampo;
    colunas << ColunasExtras;
    QVariantMap params;
    QStringList filtros;
    const QString fixo = FiltroFixo(params);
    if (!fixo.isEmpty())
        filtros << fixo;
    if (op == TOperacao::i || op == TOperacao::u || PreencherCampos) {
        filtros << QStringLiteral("%1 = :chave").arg(ChaveCampo);
        params.insert(QStringLiteral("chave"), ChaveID);
    }
    const bool buscando = op == TOperacao::l;
    if (buscando || FiltraSempre) {
        const QString c = CondicaoBusca(cmbLocalizaPor->currentIndex(), EdtTextoLocaliza->text().trimmed(), params);
        if (!c.isEmpty())
            filtros << c;
    }
    QString sql = QStringLiteral("select %1 from %2 where 1 = 1").arg(colunas.join(QStringLiteral(", ")), Tabela);
    for (const QString &f : filtros)
        sql += QStringLiteral(" and (%1)").arg(f);
    sql += QStringLiteral(" order by %1").arg(Ordem);
    if (!buscando && Limite > 0)
        sql += QStringLiteral(" limit %1").arg(Limite);
    QRY.clearParams();
    QRY.setSQL(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        QRY.bind(it.key(), it.value());
}

void TfrmCadTabelaAuxiliar::SetVisible()
{
    dbg->clearColumns();
    for (const auto &c : Colunas)
        ui::AdicionaColuna(c.campo, c.titulo, c.largura, dbg, c.formato);
    dbg->refresh();
}

QVariant TfrmCadTabelaAuxiliar::NomeParaGravar() const { return EdtNome->text(); }

static void declara(db::StoredProc &sp, const QStringList &entradas, const QString &chave, bool chaveSaida)
{
    sp.clearParams();
    if (!chave.isEmpty())
        sp.addParam(chave, chaveSaida ? db::ParamDir::Out : db::ParamDir::In);
    for (const QString &e : entradas)
        sp.addParam(e);
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
}

void TfrmCadTabelaAuxiliar::SetInsert()
{
    QStringList campos{NomeCampo};
    for (const auto &f : Flags)
        campos << f.first;
    if (!MemoCampo.isEmpty())
        campos << MemoCampo;
    declara(SPI, campos, ChaveCampo, true);
    SPI.setParam(NomeCampo, NomeParaGravar());
    for (const auto &f : Flags)
        SPI.setParam(f.first, f.second->isChecked());
    if (MemoDescricao)
        SPI.setParam(MemoCampo, MemoDescricao->toPlainText());
}

void TfrmCadTabelaAuxiliar::SetUpdate()
{
    QStringList campos{NomeCampo};
    for (const auto &f : Flags)
        campos << f.first;
    if (!MemoCampo.isEmpty())
        campos << MemoCampo;
    declara(SPU, campos, ChaveCampo, false);
    SPU.setParam(ChaveCampo, ChaveID);
    SPU.setParam(NomeCampo, NomeParaGravar());
    for (const auto &f : Flags)
        SPU.setParam(f.first, f.second->isChecked());
    if (MemoDescricao)
        SPU.setParam(MemoCampo, MemoDescricao->toPlainText());
}

void TfrmCadTabelaAuxiliar::SetDelete()
{
    declara(SPD, {}, ChaveCampo, false);
    SPD.setParam(ChaveCampo, ChaveID);
}

void TfrmCadTabelaAuxiliar::SetKey() { ChaveID = SPI.param(ChaveCampo).toInt(); }

void TfrmCadTabelaAuxiliar::SetFields()
{
    if (QRY.isEmpty() || QRY.eof())
        return;
    ChaveID = QRY.fieldByName(ChaveCampo).asInteger();
    nmCarregado = QRY.fieldByName(NomeCampo).asString().trimmed();
    EdtNome->setText(nmCarregado);
    for (const auto &f : Flags)
        f.second->setChecked(QRY.fieldByName(f.first).asBoolean());
    if (MemoDescricao)
        MemoDescricao->setPlainText(QRY.fieldByName(MemoCampo).asString());
}

void TfrmCadTabelaAuxiliar::Foco()
{
    EdtNome->setFocus();
    EdtNome->selectAll();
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
