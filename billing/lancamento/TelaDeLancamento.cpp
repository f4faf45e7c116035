/*
 * Holds the widgets, field checks and run loop that the booklet launch screens share. The builders
 * return widgets owned by the parent they are given, and the helpers read or tick the rows of a
 * list. For a run, IniciaLancamento refuses an empty list or locks the button and resets the
 * overall bar, and ExecutaLancamento then takes the rows from top to bottom. The launch itself is
 * a callback, so the loop handles only progress, row state and how the run ends. Each ending the
 * loop handles enables the button again.
 */
#include "billing/lancamento/TelaDeLancamento.h"

#include "core/ui/Avisos.h"
#include "core/ui/Listas.h"
#include "core/ui/RadioGrupo.h"
#include "core/util/Validadores.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace billing {

// The three pointers and the counter are outputs, overwritten with new widgets owned by dono. The
// row takes columns 0 to 6 of the grid, with the list spanning 1 to 3.
void LinhaDaFilial(QWidget *dono, QGridLayout *g, int linha, QComboBox *&filiais, QPushButton *&anterior, QPushButton *&proxima,
                   QLabel *&contador)
{
    g->addWidget(new QLabel(QStringLiteral("Filial do Contrato:"), dono), linha, 0);
    filiais = new QComboBox(dono);
    g->addWidget(filiais, linha, 1, 1, 3);
    anterior = new QPushButton(QStringLiteral("<< Filial"), dono);
    proxima = new QPushButton(QStringLiteral("Filial >>"), dono);
    g->addWidget(anterior, linha, 4);
    g->addWidget(proxima, linha, 5);
    contador = new QLabel(dono);
    g->addWidget(contador, linha, 6);
}

void CopiaErrosDaLista(const QTreeWidget *log)
{
    // The tab follows every cell, the last one included, so each line ends in a tab before its
    // line break. Header and rows are built alike, which keeps the columns aligned when pasted.
    QString texto;
    for (int c = 0; c < log->columnCount(); ++c)
        texto += log->headerItem()->text(c) + QLatin1Char('\t');
    texto += QStringLiteral("\r\n");
    for (int i = 0; i < log->topLevelItemCount(); ++i) {
        for (int c = 0; c < log->columnCount(); ++c)
            texto += log->topLevelItem(i)->text(c) + QLatin1Char('\t');
        texto += QStringLiteral("\r\n");
    }
    QApplication::clipboard()->setText(texto);
    TAvisos::Programa().Aviso(QStringLiteral("Conteúdo copiado para a área de transferência!\nAgora você pode colar o conteúdo no seu editor de textos!"));
}

TRadioGrupo *GrupoDeCobrancaDosContratos(QWidget *dono)
{
    return new TRadioGrupo(QStringLiteral("Cobrança em Domicílio"),
                           {QStringLiteral("Contratos COM Cobrança"), QStringLiteral("Contratos SEM Cobrança"), QStringLiteral("Ambos os tipos")},
                           dono);
}

TRadioGrupo *GrupoDeAjusteAutomatico(QWidget *dono)
{
    return new TRadioGrupo(QStringLiteral("Ajustar automaticamente ao incluir"),
                           {QStringLiteral("Nenhum"), QStringLiteral("Todos"), QStringLiteral("Cobrança em Domicílio"),
                            QStringLiteral("Tipo de Pagamento"), QStringLiteral("Filial")},
                           dono);
}

QComboBox *MesesDoAniversario(QWidget *dono)
{
    // The prompt takes index 0, so the index of a choice equals its month number: JANEIRO is 1 and
    // DEZEMBRO is 12. Index 0 means that no month was chosen.
    auto *c = new QComboBox(dono);
    c->addItems({QStringLiteral("--SELECIONE O MÊS--"), QStringLiteral("JANEIRO"), QStringLiteral("FEVEREIRO"), QStringLiteral("MARÇO"),
                 QStringLiteral("ABRIL"), QStringLiteral("MAIO"), QStringLiteral("JUNHO"), QStringLiteral("JULHO"), QStringLiteral("AGOSTO"),
                 QStringLiteral("SETEMBRO"), QStringLiteral("OUTUBRO"), QStringLiteral("NOVEMBRO"), QStringLiteral("DEZEMBRO")});
    return c;
}

QTreeWidget *ListaDeServicosDoLancamento(QWidget *pai)
{
    auto *l = new QTreeWidget(pai);
    l->setRootIsDecorated(false);
    // This stops the texts from being edited in place. Check boxes still answer to clicks, since
    // Qt toggles them without opening an editor.
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->setHeaderLabels({QStringLiteral("Serviço"), QStringLiteral("Vl. Atual"), QStringLiteral("Vl. Novo"), QStringLiteral("Ativo")});
    return l;
}

void MarcaTodasAsLinhas(QTreeWidget *lista, bool marcar)
{
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        lista->topLevelItem(i)->setCheckState(0, marcar ? Qt::Checked : Qt::Unchecked);
}

void LinhasMarcadas(const QTreeWidget *lista, QString &nomes, QString &ids)
{
    // Both lists grow in the same pass, so the nth name belongs to the nth key. Rows keyed 3 and 8
    // give "3, 8", and with nothing ticked both strings come back empty.
    QStringList n, i;
    for (QTreeWidgetItem *it : ui::MarcadosLsv(lista)) {
        n << it->text(0);
        i << QString::number(it->data(0, Qt::UserRole).toInt());
    }
    nomes = n.join(QStringLiteral(", "));
    ids = i.join(QStringLiteral(", "));
}

QLineEdit *EdicaoDeData(QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    // The mask's separators are part of the text, so an untouched field reads "//" and not an
    // empty string. Test the date for validity, never the text for emptiness.
    e->setInputMask(QStringLiteral("99/99/9999"));
    return e;
}

QDate DataDoLancamento(const QString &texto)
{
    // The format needs a real calendar date, so 31/02/2024 gives an invalid QDate.
    return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

bool ChecaCamposDaLinha(const TCamposDaLinha &c)
{
    // Shows the message, moves the focus to the field and returns false, so each check below can
    // refuse in one statement.
    auto recusa = [](const QString &texto, QWidget *campo) {
        TAvisos::Programa().Erro(texto);
        campo->setFocus();
        return false;
    };
    const QString ref = c.refPaga->text();
    // The paid month has no day, so "01/" is put in front to check it as a date: 05/2024 is tested
    // as 01/05/2024. Where refPagaZerada is set, a text starting with "00" skips the test, which
    // month 00 could not pass.
    if (!(c.refPagaZerada && ref.startsWith(QStringLiteral("00"))) && !util::ValidaData(QStringLiteral("01/") + ref, true))
        return recusa(QStringLiteral("A Referencia Paga digitada é inválida."), c.refPaga);
    if (!util::ValidaData(c.adesao->text(), true))
        return recusa(QStringLiteral("A Data de Adesão digitada é inválida."), c.adesao);
    if (!util::ValidaData(c.vencIni->text(), true))
        return recusa(QStringLiteral("A data Inicial é inválida."), c.vencIni);
    if (!util::ValidaData(c.vencFim->text(), true))
        return recusa(QStringLiteral("A data Final é inválida."), c.vencFim);
    // Both dates have passed their own checks by now, so this compares two real dates. Equal dates
    // are accepted.
    if (DataDoLancamento(c.vencIni->text()) > DataDoLancamento(c.vencFim->text()))
        return recusa(QStringLiteral("A data Inicial não pode ser maior que a Final."), c.vencIni);
    // The size is exact and counts spaces: 3 or 5 characters are refused.
    if (c.nome->text().size() != 4)
        return recusa(QStringLiteral("Você deve dar um nome de 4 caracteres ao arquivo.") + c.separadorDoNome
                          + QStringLiteral("Este nome deve ser uma abreviação do nome da Filial."),
                      c.nome);
    if (c.extensao->text().size() != 3)
        return recusa(QStringLiteral("Você deve digitar uma extensão de 3 caracteres para o arquivo."), c.extensao);
    return true;
}

bool IniciaLancamento(const TPainelDoLancamento &p, int linhas)
{
    if (linhas == 0) {
        TAvisos::Programa().Erro(QStringLiteral("Você deve inserir pelo menos 1 arquivo!"));
        p.btnIncluir->setFocus();
        return false;
    }
    // The run calls processEvents between steps, so the window still takes clicks. With the button
    // disabled, a second click can't start another run inside the first.
    p.btnLancar->setEnabled(false);
    p.PGBGeral->setRange(0, linhas);
    p.PGBGeral->setValue(0);
    p.LblMsgGeral->setText(QStringLiteral("1/%1 - Lançando arquivos...").arg(linhas));
    p.LSV->scrollToTop();
    return true;
}

// Call it after IniciaLancamento has returned true, with linhas no greater than the rows in the
// list, since each index is used to fetch a row without a null check. A line whose result reports
// an error is marked and the run goes on, while an exception ends it. Lines finished before that
// keep their message and state.
void ExecutaLancamento(const TPainelDoLancamento &p, int linhas, const LancaLinha &lanca, const std::function<void()> &encerra)
{
    auto andamento = [&p](int feitas, int total) {
        // The 100.0 forces floating-point division, and max avoids dividing by zero: 3 of 8 gives
        // " - 37.50%". Without comPercentual the text is empty, so callers can append it either
        // way.
        return p.comPercentual ? QStringLiteral(" - %1%").arg(QString::number(100.0 * feitas / std::max(1, total), 'f', 2)) : QString();
    };
    try {
        for (int i = 0; i < linhas; ++i) {
            QTreeWidgetItem *it = p.LSV->topLevelItem(i);
            it->setData(0, p.papelDoEstado, 0);   // running
            p.LblMsgArquivo->setText(QStringLiteral("Aguarde... a consulta pode demorar alguns minutos!"));
            QApplication::processEvents();
            const std::optional<ResultadoDaLinha> res = lanca(it, [&p, &andamento](int feitas, int total) {
                // The range is set on every report because the total arrives with it. A total of 0
                // turns the Qt bar into a busy indicator.
                p.PGBArquivo->setRange(0, total);
                p.PGBArquivo->setValue(feitas);
                p.LblMsgArquivo->setText(QStringLiteral("%1/%2 - Lançando carnês para os contratos selecionados...").arg(feitas).arg(total)
                                         + andamento(feitas, total));
                QApplication::processEvents();
            });
            // No result means stop, not failure: the remaining lines stay untouched and no closing
            // notice appears. The end callback is optional, hence the test before the call.
            if (!res) {
                p.btnLancar->setEnabled(true);
                if (encerra)
                    encerra();
                return;
            }
            TListaDeArquivos::DefineMensagem(it, res->Mensagem);
            // An error takes precedence over the file count. Otherwise a line that produced no
            // files gets state 4 and one that produced some gets 1.
            it->setData(0, p.papelDoEstado, res->erro ? p.estadoDeErro : (res->arquivos == 0 ? 4 : 1));
            p.LblMsgArquivo->clear();
            p.PGBArquivo->setValue(0);
            // The count moves only once the line is done: after the first of 4 lines the bar
            // stands at 1 and the message begins with "1/4".
            p.PGBGeral->setValue(i + 1);
            p.LblMsgGeral->setText(QStringLiteral("%1/%2 - Lançando arquivos...").arg(i + 1).arg(linhas) + andamento(i + 1, linhas));
            QApplication::processEvents();
        }
    } catch (const std::exception &e) {
        p.btnLancar->setEnabled(true);
        p.PGBGeral->setValue(0);
        p.LblMsgGeral->clear();
        if (p.limpaArquivoNoErro)
            p.LblMsgArquivo->clear();
        TAvisos::Programa().Erro(QStringLiteral("ACONTECEU UM ERRO: \n") + QString::fromUtf8(e.what()));
        return;
    }
    p.PGBGeral->setValue(0);
    p.LblMsgGeral->clear();
    TAvisos::Programa().Aviso(QStringLiteral("Carnês lançados!"));
    p.btnLancar->setEnabled(true);
    p.cmbFiliais->setFocus();
}

} // namespace billing
